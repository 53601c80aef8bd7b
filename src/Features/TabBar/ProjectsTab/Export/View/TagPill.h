#pragma once

#include <QAbstractButton>

namespace tw {

// The copyable hashtag: the tag text, a thin divider and a copy symbol, in an
// outlined capsule; once copied the symbol is a check mark in the brand colour.
class TagPill : public QAbstractButton {
public:
    explicit TagPill(QWidget* parent = nullptr);

    void setCopied(bool copied);
    bool isCopied() const { return copied_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool copied_ = false;
};

} // namespace tw
