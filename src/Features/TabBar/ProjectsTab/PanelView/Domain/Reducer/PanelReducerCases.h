#pragma once

// Every case the panel handles has a `handle` overload in one of these area
// headers; the dispatch in PanelReducer.cpp sees them all. A case without one
// changes nothing and starts nothing (cases the embedding editor handles).
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelBindingCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelColorToolCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelCropCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelLookCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMaskCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelPresetCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelSaveCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelTrimCases.h"
