#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace tw {

// One tappable row of a profile-tab card: a leading picture (an asset image,
// else a system symbol, else none), the title, an optional value and an
// optional trailing symbol. While held, the whole row shows a faint white fill.
class ProfileRow : public QAbstractButton {
public:
    struct Content {
        QString title; // shown as given: already localised
        std::optional<std::string> icon;
        std::optional<std::string> systemIcon;
        std::optional<std::string> trailingSymbol;
        std::optional<QString> value;
    };

    static constexpr int minimumHeight = 52;
    static constexpr int horizontalPadding = 16;
    static constexpr int pictureSide = 22;
    static constexpr int spacing = 14;

    ProfileRow(Content content, std::function<void()> action, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    bool hasLeadingPicture() const { return content_.icon || content_.systemIcon; }
    // Where the title starts: 52 after a picture, 16 without one.
    int titleX() const;
    // The title's box for the current width; it wraps, so the row grows.
    QRect titleRect() const;
    // Rounds the pressed fill at the card's corners for the first and last rows.
    void setHighlightCorners(bool top, bool bottom, double radius);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int trailingWidth() const;
    QRect titleRectFor(int width, int height) const;

    Content content_;
    bool roundTop_ = false;
    bool roundBottom_ = false;
    double radius_ = 0;
};

} // namespace tw
