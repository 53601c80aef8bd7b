#pragma once

#include "Features/Splash/SplashReducer.h"
#include "Platform/Architecture/Store.h"
#include "UI/Core/HapticsClient.h"
#include "UI/MainScheduler.h"
#include "UI/StackedRectanglesLoader.h"

#include <QLabel>
#include <QWidget>

namespace tw {

// The first screen of a launch. It reads nothing of its state: each time it
// comes on screen it gives a soft tap and asks the feature to prepare the
// launch, and the root takes it away when that is done.
class SplashView : public QWidget {
public:
    using Store = tw::Store<SplashReducer::State, SplashReducer::Action>;

    explicit SplashView(Store store, QWidget* parent = nullptr,
                        std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    StackedRectanglesLoader* loader() const { return loader_; }
    QLabel* titleLabel() const { return title_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    Store store_;
    HapticsClient haptics_;
    StackedRectanglesLoader* loader_;
    QLabel* title_;
};

} // namespace tw
