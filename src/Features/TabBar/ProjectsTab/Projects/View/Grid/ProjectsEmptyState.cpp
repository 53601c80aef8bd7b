/*
 * Lays out a centred column of artwork, title and subtitle, and lets both texts be swapped later.
 * Construction and setTexts() put their strings through the same line-break conversion, so
 * replacement texts may carry the same backslash-n marks as the localized ones.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProjectsEmptyState.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"
#include "UI/Typeface.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tw {

namespace {

// Texts with line breaks carry the two characters backslash-n in the table.
QString withLineBreaks(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QLabel* centredText(QWidget* parent, const std::string& text, double size, const char* colour) {
    auto* label = new QLabel(withLineBreaks(text), parent);
    label->setFont(fontNamed("ClashDisplay-Regular", size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

ProjectsEmptyState::ProjectsEmptyState(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 0, 40, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the content in
    // the middle as the widget grows.
    column->addStretch(1);

    artwork_ = new QLabel(this);
    artwork_->setFixedSize(66, 66);
    artwork_->setPixmap(assetPixmap("Project", {66, 66}, std::nullopt, devicePixelRatioF()));
    column->addWidget(artwork_, 0, Qt::AlignHCenter);
    column->addSpacing(32);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(12);
    title_ = centredText(this, localized("projects.empty_state.title"), 25, "white");
    subtitle_ = centredText(this, localized("projects.empty_state.subtitle"), 16, "gray");
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    column->addLayout(texts);
    column->addStretch(1);
}

void ProjectsEmptyState::setTexts(const std::string& title, const std::string& subtitle) {
    // The title alone decides. With an empty title the subtitle passed in is ignored; with a title
    // set, an empty subtitle stays blank and does not fall back to the usual one.
    const bool usual = title.empty();
    title_->setText(withLineBreaks(usual ? localized("projects.empty_state.title") : title));
    subtitle_->setText(withLineBreaks(usual ? localized("projects.empty_state.subtitle") : subtitle));
}

} // namespace tw
