#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportTabControl.h"

#include "Features/TabBar/ProjectsTab/ExportOptions/View/ExportOptionsTexts.h"
#include "UI/PlatformTraits.h"
#include "UI/Typeface.h"

namespace tw {

CustomizableSegmentControl* makeExportTabControl(QWidget* parent) {
    auto* control = new CustomizableSegmentControl({tabTitle(ExportOptionsTab::standard), tabTitle(ExportOptionsTab::pro)},
                                                   parent, PlatformTraits::classicPhone());
    control->setFixedHeight(46);
    control->setAccessibleName(QStringLiteral("Export type"));
    control->setTitleFont(fontNamed("ClashDisplay-Regular", 16), false);
    control->setTitleFont(fontNamed("ClashDisplay-SemiBold", 16), true);
    QColor dimmed = Qt::white;
    dimmed.setAlphaF(0.55f);
    control->setTitleColor(dimmed, false);
    control->setTitleColor(Qt::black, true);
    return control;
}

} // namespace tw
