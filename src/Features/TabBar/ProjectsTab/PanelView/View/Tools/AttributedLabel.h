#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

namespace tw {

// One stretch of text in its own font and colour; `kerning` adds that many
// points after each of its characters.
struct TextRun {
    QString text;
    QFont font;
    QColor color;
    double kerning = 0;
};

// A centred label of several runs, wrapped over at most `maximumLines` lines.
// The tool panels mix a light caption with an emphasised figure on one line.
class AttributedLabel : public QWidget {
public:
    explicit AttributedLabel(QWidget* parent = nullptr);

    void setRuns(std::vector<TextRun> runs);
    const std::vector<TextRun>& runs() const { return runs_; }
    QString plainText() const;
    void setMaximumLines(int lines) { maximumLines_ = lines; }

    // The height the runs take at `width` (unbounded width: one line).
    double heightForWidth(double width) const;
    double naturalWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int maximumLines_ = 1;
    std::vector<TextRun> runs_;
};

} // namespace tw
