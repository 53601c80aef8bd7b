#pragma once

#include <QAbstractButton>

#include <string>

namespace tw {

// The banner laid over the top of the projects screen after an import: the
// download symbol, a title and the imported file's name. A tap opens the
// imported project; the banner itself never goes away on its own.
class ImportBannerView : public QAbstractButton {
public:
    explicit ImportBannerView(QWidget* parent = nullptr);

    void setFileName(const std::string& fileName);
    QString titleText() const { return title_; }
    QString subtitleText() const { return subtitle_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString subtitle_;
};

} // namespace tw
