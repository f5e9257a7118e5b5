// The hand is the game's sign for using a thing: the view's big button uses what stands in front. In
// the pack the player reaches for the button that shows it to use the chosen item; a letter or a
// book chosen there and used by the hand opens in the reader, which the use key closes again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/RecordHolder.h"
#include "screens/panels/PanelScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "tools/content/Painter.h"
#include "tools/content/PictureEncoder.h"

namespace {

using testing_support::PanelPlayRig;

// The shown button of the pack's row that bears the hand, as the large layouts hold its picture;
// null when none does.
const CBitmapButton* HandButtonOf(const CInventoryPage& page) {
    const std::vector<uint8_t> hand = EncodePicture(PaintButton(64, 32, Icon::Hand, false));
    for (const CBitmapButton* button : {&page.takeButton, &page.dropButton, &page.useButton}) {
        const CRecordHolder* picture = button->pictures[0];
        if (!button->IsShown() || !picture || !picture->data || picture->Size() < hand.size()) continue;
        if (std::memcmp(picture->data, hand.data(), hand.size()) == 0) return button;
    }
    return nullptr;
}

struct Readable {
    const char* id;
    const char* heading;  // the reader's heading: a book's name, none over a letter
    const char* opening;  // how its text begins
    bool teaches;         // a notice of the lesson comes over the reader first
};

}  // namespace

TEST(HandButtonInPlay, ALetterOrABookUsedByTheHandOpensInTheReader) {
    const Readable cases[] = {
        {"base_race_etherim_book", "", "To a young Etherim, from your teacher.", false},
        {"base_spbookfeather", "Feather", "A traveller's book, small enough for a coat pocket.", true},
    };
    for (const Readable& item : cases) {
        SCOPED_TRACE(item.id);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartInTown());  // no creature near: it may be read
        ASSERT_EQ(rig.Game()->GetLayoutMode(), 15u) << "the hand is recognised in the large layouts";
        CItemInstance* given = rig.Give(item.id);
        ASSERT_NE(given, nullptr);
        const CItemType* type = given->type;
        ASSERT_TRUE(rig.OpenFromPortrait());
        CPanelScreen& panel = *rig.Panel();
        rig.TapCell(rig.EntryOf(type));

        const CBitmapButton* hand = HandButtonOf(panel.inventory);
        ASSERT_NE(hand, nullptr) << "no button of the pack shows the hand";
        rig.TapWidget(*hand);
        rig.Tick(30);
        ASSERT_EQ(panel.state.page, CPanelScreen::kReader) << "the hand did not open the reader";
        ASSERT_EQ(panel.modalChild, &panel.reader);
        EXPECT_STREQ(panel.reader.pages.title.GetText(), item.heading);
        ASSERT_GE(panel.reader.pages.GetPageCount(), 1u);
        // The first page begins with the text's first words, up to where its first line breaks.
        const std::string page = panel.reader.pages.pages.GetText(0);
        const std::string firstLine = page.substr(0, page.find('\r'));
        ASSERT_FALSE(firstLine.empty());
        EXPECT_EQ(std::string(item.opening).rfind(firstLine, 0), 0u) << "page 0 begins: " << firstLine;

        if (item.teaches) {
            rig.Key(32);  // the notice's Ok
            rig.Tick(30);
            ASSERT_EQ(panel.modalChild, &panel.reader);
        }
        rig.Key(32);
        rig.Tick(30);
        EXPECT_EQ(rig.Current(), &panel);
        EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
        EXPECT_EQ(panel.modalChild, nullptr);
        EXPECT_FALSE(panel.inventory.lists.IsShowingContainer());
        EXPECT_GE(rig.EntryOf(type), 0) << "the pack lists what was read";
    }
}
