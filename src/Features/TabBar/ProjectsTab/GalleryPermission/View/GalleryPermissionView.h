#pragma once

#include "Features/TabBar/ProjectsTab/GalleryPermission/GalleryPermissionReducer.h"
#include "Platform/Architecture/Store.h"
#include "UI/MainButton.h"
#include "UI/MainScheduler.h"
#include "UI/PlatformTraits.h"

#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace tw {

// Why the program asks for the photo library, and one continue button that
// starts the request. It shows nothing of the feature's state: the feature
// asks, records and has the screen dismissed.
class GalleryPermissionView : public QWidget {
public:
    using Store = tw::Store<GalleryPermissionReducer::State, GalleryPermissionReducer::Action>;

    explicit GalleryPermissionView(Store store, QWidget* parent = nullptr, PlatformTraits traits = PlatformTraits::desktop(),
                                   std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // A phone whose longer side is below 700 points.
    static constexpr int compactScreenLimit = 700;
    bool isCompactScreen() const;
    // The illustration's distance from the top.
    int headerTopInset() const;

    QLabel* titleLabel() const { return title_; }
    MainButton* continueButton() const { return button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    Store store_;
    PlatformTraits traits_;
    QLabel* image_;
    QLabel* title_;
    MainButton* button_;
    QVBoxLayout* layout_;
    QSpacerItem* headerInset_;
    QWidget* buttonBlock_;
};

} // namespace tw
