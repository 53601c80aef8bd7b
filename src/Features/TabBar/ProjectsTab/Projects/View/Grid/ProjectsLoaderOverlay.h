#pragma once

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"
#include "UI/MainScheduler.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace tw {

class ImportLoaderCard;

// The import loader laid over the whole tab view: one card, centred, for the
// first running import that has one, or nothing. It covers its parent and
// follows its size; it is hidden while there is no card, so the screens
// beneath get their input, and while a card shows only the card reacts.
// The Cancel of a card runs `onCancel` with the import it stands for.
class ProjectsLoaderOverlay : public QWidget {
public:
    explicit ProjectsLoaderOverlay(QWidget* parent = nullptr,
                                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void setInputs(const ImportLoaderInputs& inputs);
    std::function<void(ImportLoaderSource)> onCancel;

    // The card shown, or null; the same object while the same import applies.
    ImportLoaderCard* card() const;
    const std::optional<ImportLoaderCardModel>& shownModel() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCard();

    std::shared_ptr<MainScheduler> scheduler_;
    std::optional<ImportLoaderCardModel> model_;
    QPointer<ImportLoaderCard> card_;
};

} // namespace tw
