#pragma once

#include "Video/ExportOptions/ProExportSettings.h"

#include <QAbstractButton>

namespace tw {

// One codec of the pro tab: its name in an outlined rounded box, bright when
// chosen, dimmed when offered and dimmer when this clip cannot use it. An
// unavailable chip still takes taps; the reducer decides what they do.
class CodecChip : public QAbstractButton {
public:
    static constexpr int chipHeight = 34;

    explicit CodecChip(ProExportCodec codec, QWidget* parent = nullptr);

    // "HEVC", "H.264", "ProRes".
    static QString title(ProExportCodec codec);

    ProExportCodec codec() const { return codec_; }
    void setLook(bool selected, bool available);
    bool isSelected() const { return selected_; }
    bool isAvailable() const { return available_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont currentFont() const;

    ProExportCodec codec_;
    bool selected_ = false;
    bool available_ = true;
};

} // namespace tw
