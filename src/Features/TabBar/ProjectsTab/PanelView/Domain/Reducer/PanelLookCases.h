#pragma once

// Looks, film effects, the look intensity, rendering requests and imported looks.

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"

namespace tw::panel_cases {

using PanelEffect = Effect<PanelReducer::Action>;

PanelEffect handle(PanelReducer::State&, const PanelActions::setDirectory&);
PanelEffect handle(PanelReducer::State&, const PanelActions::loadPreviews&);
PanelEffect handle(PanelReducer::State&, const PanelActions::loadedPreview&);
PanelEffect handle(PanelReducer::State&, const PanelActions::selectFilter&);
PanelEffect handle(PanelReducer::State&, const PanelActions::selectEffect&);
PanelEffect handle(PanelReducer::State&, const PanelActions::setBlurMode&);
PanelEffect handle(PanelReducer::State&, const PanelActions::setBlurRadius&);
PanelEffect handle(PanelReducer::State&, const PanelActions::setBlurCenter&);
PanelEffect handle(PanelReducer::State&, const PanelActions::sliderFilterIntensityChanged&);
PanelEffect handle(PanelReducer::State&, const PanelActions::filter&);
PanelEffect handle(PanelReducer::State&, const PanelActions::filterImage&);
PanelEffect handle(PanelReducer::State&, const PanelActions::filterVideo&);
PanelEffect handle(PanelReducer::State&, const PanelActions::previewImageUpdated&);
PanelEffect handle(PanelReducer::State&, const PanelActions::projectVideoPreviewUpdated&);
PanelEffect handle(PanelReducer::State&, const PanelActions::addFilter&);
PanelEffect handle(PanelReducer::State&, const PanelActions::applyFilterFrom&);
PanelEffect handle(PanelReducer::State&, const PanelActions::importedFilterSaved&);
PanelEffect handle(PanelReducer::State&, const PanelActions::deleteImportedFilter&);

} // namespace tw::panel_cases
