#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tw {

class ProfileRow;

// White at 10 %: the card's separators and the FAQ's dividers.
const QColor& profileSeparatorColor();

// Rows stacked on a rounded card of the "Neutral" colour, with one-pixel
// separators between them (none above the first or below the last), starting
// `separatorInset` points from the leading edge.
class ProfileCard : public QWidget {
public:
    static constexpr double cornerRadius = 16;

    template <class Item, class MakeRow>
    static ProfileCard* make(const std::vector<Item>& items, double separatorInset, MakeRow makeRow,
                             QWidget* parent = nullptr) {
        auto* card = new ProfileCard(separatorInset, parent);
        for (const auto& item : items) card->addRow(makeRow(item));
        card->finish();
        return card;
    }

    const std::vector<ProfileRow*>& rows() const { return rows_; }
    double separatorInset() const { return separatorInset_; }
    // The separators' boxes in the card's points: one device pixel high.
    std::vector<QRectF> separatorRects() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProfileCard(double separatorInset, QWidget* parent);
    void addRow(ProfileRow* row);
    void finish();

    double separatorInset_;
    QVBoxLayout* layout_;
    std::vector<ProfileRow*> rows_;
};

} // namespace tw
