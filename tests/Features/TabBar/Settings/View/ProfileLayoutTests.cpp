#include "Features/TabBar/Settings/View/DuoReadingSplit.h"
#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"
#include "Features/TabBar/Settings/View/InlineMarkdown.h"
#include "Features/TabBar/Settings/View/ProfileCard.h"
#include "Features/TabBar/Settings/View/ProfileRow.h"
#include "Features/TabBar/Settings/View/SettingsSymbol.h"
#include "Features/TabBar/Settings/View/VerticallyCentredScrollArea.h"
#include "KitApplication.h"

#include <QLabel>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

using test::kitApplication;

TEST(DuoReadingSplitCondition, SplitsOnlyWithARegularWidthAndASideToolbar) {
    const struct {
        std::optional<SizeClass> width;
        std::optional<HorizontalEdge> edge;
        bool splits;
    } cases[] = {
        {SizeClass::compact, HorizontalEdge::leading, false},
        {std::nullopt, HorizontalEdge::leading, false},
        {SizeClass::regular, std::nullopt, false},
        {SizeClass::regular, HorizontalEdge::leading, true},
        {SizeClass::regular, HorizontalEdge::trailing, true},
    };
    for (const auto& c : cases) EXPECT_EQ((DuoReadingSplitCondition{c.width, c.edge}.shouldSplit()), c.splits);
}

TEST(ColumnEdges, FollowTheFirstActiveVerticalRegionElseHalve) {
    const auto edges = [](std::vector<ReservedRegion> regions, double width) {
        const ColumnEdges e = columnEdges(regions, width);
        return std::pair(e.leadingWidth, e.trailingStart);
    };
    EXPECT_EQ(edges({}, 1000), std::pair(500.0, 500.0));
    EXPECT_EQ(edges({{true, 400, 0, 20, 800}}, 1000), std::pair(400.0, 420.0));
    EXPECT_EQ(edges({{true, -10, 0, 20, 800}}, 1000), std::pair(0.0, 10.0));
    EXPECT_EQ(edges({{true, 990, 0, 20, 800}}, 1000), std::pair(990.0, 1000.0));
    // Inactive, wide and square regions are skipped; the first that qualifies decides.
    EXPECT_EQ(edges({{false, 100, 0, 20, 800}, {true, 0, 0, 1000, 40}, {true, 200, 0, 30, 30},
                     {true, 300, 0, 10, 800}, {true, 600, 0, 10, 800}},
                    1000),
              std::pair(300.0, 310.0));
    ASSERT_TRUE(horizontalDivision(std::vector<ReservedRegion>{{true, 300, 0, 10, 800}, {true, 0, 50, 1000, 40}}));
    EXPECT_EQ(horizontalDivision(std::vector<ReservedRegion>{{true, 0, 50, 1000, 40}})->minY(), 50);
    EXPECT_FALSE(horizontalDivision(std::vector<ReservedRegion>{{false, 0, 50, 1000, 40}}));
}

TEST(InlineMarkdown, LinksAndInlineStylesBecomeRichTextAndTheRestStaysAsWritten) {
    const struct {
        const char* markdown;
        const char* html;
    } cases[] = {
        {"[Write to us](tintwell-support://contact).",
         "<a href=\"tintwell-support://contact\" style=\"color:#abc; text-decoration:none\">Write to us</a>."},
        {"**Kept** on *this* computer: `~/x`", "<b>Kept</b> on <i>this</i> computer: <code>~/x</code>"},
        {"line one\nline two", "line one<br>line two"},
        {"[not closed](oops and **open", "[not closed](oops and **open"},
        {"a <b>tag</b> & \"quote\"", "a &lt;b&gt;tag&lt;/b&gt; &amp; &quot;quote&quot;"},
        {"[x](https://e.com/\"onclick=)", "<a href=\"https://e.com/&quot;onclick=\" style=\"color:#abc; "
                                          "text-decoration:none\">x</a>"},
        {"snake_case_name and 2 * 3", "snake_case_name and 2 * 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(inlineMarkdownHTML(c.markdown, "#abc"), c.html) << c.markdown;
}

TEST(SettingsSymbol, DrawsEverySymbolTheScreensName) {
    kitApplication();
    for (const char* name : {"arrow.up.right", "chevron.right", "chevron.down", "globe", "character.bubble",
                             "questionmark.circle.fill", "envelope.fill", "ladybug.fill", "lightbulb.fill"}) {
        const QImage image = settingsSymbolPixmap(name, QSize(22, 22), Qt::white).toImage();
        ASSERT_FALSE(image.isNull()) << name;
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lit += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(lit, 10) << name;
    }
    EXPECT_TRUE(settingsSymbolPixmap("no.such.symbol", QSize(22, 22), Qt::white).isNull());
}

TEST(ProfileRow, TitleStartsAfterThePictureAndLongTitlesGrowTheRow) {
    kitApplication();
    ProfileRow withIcon({"Rate", std::string("Like"), std::string("globe"), std::nullopt, std::nullopt}, {});
    ProfileRow bare({"Rate", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {});
    EXPECT_EQ(withIcon.titleX(), 52);
    EXPECT_EQ(bare.titleX(), 16);
    EXPECT_EQ(bare.heightForWidth(360), ProfileRow::minimumHeight);
    ProfileRow longTitle({QString("A very long title ").repeated(12), std::nullopt, std::nullopt,
                          std::string("chevron.right"), QString("Value")},
                         {});
    EXPECT_GT(longTitle.heightForWidth(360), ProfileRow::minimumHeight);
    // Without value and symbol the title reaches the trailing padding.
    bare.resize(360, 52);
    EXPECT_EQ(bare.titleRect().right() + 1, 360 - 16);
}

TEST(ProfileRow, ClickRunsTheActionOnceAndHoldingShowsTheFill) {
    kitApplication();
    int runs = 0;
    ProfileRow row({"Support", std::nullopt, std::nullopt, std::nullopt, std::nullopt}, [&] { ++runs; });
    row.resize(300, 52);
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(290, 26));
    const QImage held = row.grab().toImage();
    EXPECT_EQ(runs, 0);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(290, 26));
    EXPECT_EQ(runs, 1);
    // An empty spot of the row is lighter while held, and back as it was after.
    const QImage released = row.grab().toImage();
    EXPECT_GT(QColor(held.pixel(150, 2)).lightness(), QColor(released.pixel(150, 2)).lightness());
    row.setDown(false);
    EXPECT_EQ(row.grab().toImage().pixel(150, 2), released.pixel(150, 2));
}

TEST(ProfileCard, SeparatorsLieOnlyBetweenRows) {
    kitApplication();
    const auto card = [](int count) {
        std::vector<int> items(count);
        for (int i = 0; i < count; ++i) items[i] = i;
        std::unique_ptr<ProfileCard> made(ProfileCard::make(items, 52, [](int i) {
            return new ProfileRow({QString::number(i), std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {});
        }));
        made->resize(320, made->sizeHint().height());
        made->layout()->activate();
        return made;
    };
    EXPECT_TRUE(card(1)->separatorRects().empty());
    const auto three = card(3);
    const auto separators = three->separatorRects();
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_EQ(separators[0].top(), three->rows()[1]->geometry().top());
    EXPECT_EQ(separators[1].top(), three->rows()[2]->geometry().top());
    EXPECT_EQ(separators[0].left(), 52);
    EXPECT_EQ(separators[0].right(), 320);
    EXPECT_DOUBLE_EQ(separators[0].height(), 1.0 / three->devicePixelRatioF());
    EXPECT_EQ(card(0)->height(), 0);
}

TEST(DuoReadingSplit, ColumnsMeetAtTheDivisionStripAndShortContentIsCentred) {
    kitApplication();
    auto* content = new QLabel("card");
    content->setFixedHeight(100);
    DuoReadingSplit split(QPixmap(), "Support", std::nullopt, content, {{true, 400, 0, 20, 800}});
    split.resize(1000, 800);
    split.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(split.leadingColumn()->geometry(), QRect(0, 0, 400, 800));
    EXPECT_EQ(split.trailingColumn()->geometry(), QRect(436, 0, 548, 800));
    EXPECT_EQ(split.subtitleLabel(), nullptr);
    EXPECT_TRUE(split.trailingColumn()->fits());
    const QPoint top = content->mapTo(split.trailingColumn(), QPoint(0, 0));
    EXPECT_NEAR(top.y(), (800 - 100) / 2, 2);
    content->setFixedHeight(2000);
    QCoreApplication::processEvents();
    split.trailingColumn()->widget()->adjustSize();
    EXPECT_FALSE(split.trailingColumn()->fits());
}

} // namespace
} // namespace tw
