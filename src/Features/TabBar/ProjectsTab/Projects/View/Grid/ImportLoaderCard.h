#pragma once

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"
#include "UI/MainScheduler.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QPushButton;

namespace tw {

class ImportProgressRing;
class Tween;

// The floating card of a running import, 250 points wide: the ring group, a
// title, a line with the byte progress (or a hint while no byte count can be
// shown), a hairline and a Cancel strip that runs `cancel`. It fades in over a
// quarter second; a new progress glides there over 0.45 s.
class ImportLoaderCard : public QWidget {
public:
    using Icon = ImportLoaderIcon;
    static constexpr int cardWidth = 250;
    static constexpr qreal cornerRadius = 26;

    ImportLoaderCard(Icon icon, std::string title, std::string hint, std::optional<double> progress,
                     std::optional<std::int64_t> fileSize, std::function<void()> cancel, QWidget* parent = nullptr,
                     std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());
    ~ImportLoaderCard() override;

    // New values for the same import: the card and its spinner stay.
    void setValues(Icon icon, std::string title, std::string hint, std::optional<double> progress,
                std::optional<std::int64_t> fileSize);

    QString titleText() const;
    QString detailText() const;
    ImportProgressRing* ring() const { return ring_; }
    QPushButton* cancelButton() const { return cancel_; }
    bool isSpinning() const;
    // The fade-in's opacity: 1 once it has ended.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setShownProgress(std::optional<double> progress);
    void refreshDetail();

    std::shared_ptr<MainScheduler> scheduler_;
    std::string hint_;
    std::optional<double> progress_;
    std::optional<double> shown_;
    std::optional<std::int64_t> fileSize_;
    std::function<void()> cancelAction_;
    ImportProgressRing* ring_;
    QLabel* title_;
    QLabel* detail_;
    QPushButton* cancel_;
    Tween* progressTween_;
    Tween* fade_;
    double opacity_ = 0;
};

} // namespace tw
