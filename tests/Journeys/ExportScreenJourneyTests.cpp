// The export screen after a photo's export: the tag pill puts the tag on the
// desktop's clipboard, and Share saves the exported photo where the person chooses.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Exports the one photo in Pictures and waits for the screen's end, the rating prompt answered.
void exportPhoto(Driver& driver, const fs::path& photo) {
    driver.reachProjects();
    driver.importFiles({photo});
    driver.click(driver.find(QStringLiteral("Export"), 30s));
    ASSERT_TRUE(driver.waitUntil([] { return showsText(QStringLiteral("Saved to your library")); }, 30s))
        << driver.shownNames();
    if (QWidget* no = driver.find(QStringLiteral("Not really"), 10s)) driver.click(no);
    driver.settle(500ms);
}

TEST(ExportScreenJourney, TheTagPillPutsTheTagOnTheClipboard) {
    test::TestHome home;
    writePhoto(home.paths().pictures() / "Holiday.jpg");
    launch([&](Driver& driver) {
        exportPhoto(driver, home.paths().pictures() / "Holiday.jpg");
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        driver.click(QStringLiteral("@tintwellapp #tintwell"));
        EXPECT_TRUE(driver.waitUntil(
            [] { return QGuiApplication::clipboard()->text() == QStringLiteral("@tintwellapp #tintwell"); }, 5s))
            << "the clipboard holds \"" << QGuiApplication::clipboard()->text().toStdString() << "\"";
    });
}

// The save dialog and the notice after it are modal: they are answered from a
// timer, which runs inside their own event loops.
void answerShareDialogs(const fs::path& destination, bool* answered) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, destination, answered] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!name) return;
                // Pasted rather than typed, so no completion list takes the Return.
                name->setFocus();
                name->setText(QString::fromStdString(destination.string()));
                QTest::keyClick(name, Qt::Key_Return);
                if (dialog->isVisible()) QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                *answered = box->text().contains(QString::fromStdString(destination.filename().string()));
                if (!*answered) std::fprintf(stderr, "unexpected message: %s\n", box->text().toUtf8().constData());
                if (QAbstractButton* close = box->button(QMessageBox::Close)) close->click();
                else box->reject();
                poll->deleteLater();
                return;
            }
        }
    });
    poll->start();
}

TEST(ExportScreenJourney, ShareSavesTheExportedPhotoWhereThePersonChooses) {
    test::TestHome home;
    writePhoto(home.paths().pictures() / "Holiday.jpg");
    const fs::path destination = home.paths().pictures().parent_path() / "Shared" / "Holiday-shared.jpg";
    fs::create_directories(destination.parent_path());
    launch([&](Driver& driver) {
        exportPhoto(driver, home.paths().pictures() / "Holiday.jpg");
        bool noticed = false;
        answerShareDialogs(destination, &noticed);
        driver.click(QStringLiteral("Share"));
        ASSERT_TRUE(driver.waitUntil([&] { return fs::exists(destination) && noticed; }, 20s))
            << "nothing saved at " << destination;
        QImageReader reader(QString::fromStdString(destination.string()));
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_GT(reader.size().width(), 0) << "no picture in the saved file";
        EXPECT_TRUE(showsText(QStringLiteral("Saved to your library"))) << "the screen stays at its end";
    });
}

// One press closes the rating card and nothing under it: the export screen
// stays at its end, whichever control had the keyboard when the card came up.
TEST(ExportScreenJourney, EscapeClosesTheRatingCardOnly) {
    test::TestHome home;
    writePhoto(home.paths().pictures() / "Holiday.jpg");
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({home.paths().pictures() / "Holiday.jpg"});
        driver.click(driver.find(QStringLiteral("Export"), 30s));
        ASSERT_NE(driver.find(QStringLiteral("Not really"), 30s), nullptr) << driver.shownNames();
        driver.key(Qt::Key_Escape);
        EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Not really")); }, 5s))
            << "Escape left the rating card up";
        driver.settle(500ms);
        EXPECT_TRUE(showsText(QStringLiteral("Saved to your library"))) << "Escape also closed the export screen";
        EXPECT_FALSE(driver.isShown(QStringLiteral("New Project")));
    });
}

} // namespace
} // namespace tw::journey
