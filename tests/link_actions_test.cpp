// The link actions and their notifications: icons and insertions at start-up,
// filling the contact menu, choosing an item, the chat button, and the
// routing of page notifications. Driven through the host emulator.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "emulator/host_emulator.h"
#include "host/host_calls.h"
#include "host/ids.h"
#include "host/records.h"
#include "menu/link_actions.h"
#include "plugin/plugin_state.h"
#include "settings/columns.h"
#include "settings/texts.h"
#include "tests/support/emulator_calls.h"
#include "tests/support/in_process.h"
#include "tests/support/record_bytes.h"

namespace brisko {
namespace {

using Strings = std::vector<std::string>;
using test::Bytes;
using test::clipboardText;
using test::RecordBuilder;
using test::recordOpenings;
using test::statusReads;

// One change (message 10108) the plug-in sent.
struct Change {
  // These fields are copied from the ActionInfo record of one kSetAction call.
  std::uint32_t id = 0;
  std::uint32_t parent = 0;
  std::int32_t cnt = 0;
  std::uint32_t mask = 0;
  std::uint32_t status = 0;
  std::uint32_t statusMask = 0;
  // The text that the emulator read through the record's text pointer; it is empty for status
  // changes.
  std::string text;
  // The mask is compared exactly, so a record with both the status and text bits set counts as
  // neither kind.
  bool isStatus() const { return mask == mask::kStatus; }
  bool isText() const { return mask == mask::kText; }
};

// The fields of an ActionInfo record, unpacked (the packed record's fields
// are not aligned, so assertions must not bind references to them).
struct Info {
  std::uint32_t id, parent;
  std::int32_t cnt, position;
  std::uint32_t mask, status, statusMask, text, param;
  std::uint16_t width, height;
};

// Reinterprets the record bytes as ActionInfo, then copies each field by value into Info, so
// assertions can take plain values.
Info infoOf(const emu::HostCall& call) {
  const ActionInfo raw = test::recordOf<ActionInfo>(call.record);
  return Info{raw.id,         raw.parent, raw.cnt,   raw.position, raw.mask,  raw.status,
              raw.statusMask, raw.text,   raw.param, raw.width,    raw.height};
}

// Returns one Change for every kSetAction message in the order sent, status and text changes
// alike.
std::vector<Change> changesOf(const emu::HostEmulator& host) {
  std::vector<Change> changes;
  for (const emu::HostCall& call : host.callsTo(msg::kSetAction)) {
    const Info info = infoOf(call);
    Change c;
    c.id = info.id;
    c.parent = info.parent;
    c.cnt = info.cnt;
    c.mask = info.mask;
    c.status = info.status;
    c.statusMask = info.statusMask;
    c.text = call.text;
    changes.push_back(c);
  }
  return changes;
}

// Status changes as (id, parent, cnt, hidden?) in order.
struct Visibility {
  std::uint32_t id;
  std::uint32_t parent;
  std::int32_t cnt;
  bool hidden;
  // Equality and the printer below let EXPECT_EQ compare whole vectors and print a readable
  // difference when they differ.
  bool operator==(const Visibility& o) const {
    return id == o.id && parent == o.parent && cnt == o.cnt && hidden == o.hidden;
  }
};

// Prints, for example, "hide 109010/30/-2".
std::ostream& operator<<(std::ostream& out, const Visibility& v) {
  return out << (v.hidden ? "hide " : "show ") << v.id << "/" << v.parent << "/" << v.cnt;
}

// Keeps only the status changes. Along the way it asserts that each one touches only the hidden
// bit and sets the status to 0 or kHidden, so every test that compares visibility checks that as
// well.
std::vector<Visibility> visibilityChanges(const emu::HostEmulator& host) {
  std::vector<Visibility> result;
  for (const Change& c : changesOf(host)) {
    if (!c.isStatus()) continue;
    EXPECT_EQ(c.statusMask, status::kHidden) << "only the hidden bit is ever changed";
    EXPECT_TRUE(c.status == 0 || c.status == status::kHidden);
    result.push_back({c.id, c.parent, c.cnt, c.status == status::kHidden});
  }
  return result;
}

// The first of the ten slot ids. The start-up test expects slots 109012 to 109021, so kSlot0 + 2
// is the third slot, 109014.
const std::uint32_t kSlot0 = action::kLinkItemBase;

// A running plug-in with plain menu texts: no shortening, "http://" cut,
// "www." kept, up to ten links.
class LinkMenuTest : public ::testing::Test {
 protected:
  // Starts the plug-in, stores four settings and reloads them, then clears the emulator's side
  // effects and its call log, so each test sees only what it causes itself.
  void SetUp() override {
    recordOpenings();
    ASSERT_TRUE(host.startUp());
    // A display length of 0 means no shortening, as the first case of the shortening test shows.
    host.setConfigInt(column::kDisplayLength, 0);
    host.setConfigInt(column::kLinkCount, 10);
    host.setConfigInt(column::kCutHttp, 1);
    host.setConfigInt(column::kCutWww, 0);
    // The plug-in takes stored settings over on kLoadSettings, so every setConfigInt in these
    // tests is followed by reload().
    reload();
    host.setShift(false);
    host.clearOpenedLinks();
    host.clearClipboard();
    host.clearCalls();
  }
  // Shift, opened links and the clipboard are reset after each test as well as before.
  void TearDown() override {
    host.setShift(false);
    host.clearOpenedLinks();
    host.clearClipboard();
  }
  // kLoadSettings must answer 1.
  void reload() { ASSERT_EQ(host.send(msg::kLoadSettings), 1); }

  test::InProcessHost host;
};

constexpr char kThreeLinks[] = "a http://one.pl b www.Two.pl c http://www.three.pl";
const Strings kThreeItems = {"one.pl", "www.two.pl", "www.three.pl"};
const Strings kThreeOpen = {"http://one.pl", "http://www.Two.pl", "http://www.three.pl"};

// --- start-up -------------------------------------------------------------

TEST(LinkActionsStartUp, ThirteenInsertionsByteByByte) {
  // recordOpenings is installed before start-up, as in the fixture's SetUp.
  recordOpenings();
  test::InProcessHost host;
  ASSERT_TRUE(host.startUp());

  struct Expected {
    std::uint32_t parent, id;
    std::int32_t position;
    std::uint32_t status;
    std::string text;
    std::uint32_t param;
  };
  // The submenu, 109010, goes under 30 at position 1 and uses the first icon.
  std::vector<Expected> expected = {{30, 109010, 1, 0x01000010, "Linki", 109001}};
  const char* slotTexts[] = {"Link_01", "Link_02", "Link_03", "Link_04", "Link_05",
                             "Link_06", "Link_07", "Link_08", "Link_09", "Link_10"};
  // Ten slots, 109012 to 109021, go under the submenu with texts Link_01 to Link_10, position -1
  // and no icon.
  for (std::uint32_t j = 0; j < 10; ++j) {
    expected.push_back({109010, 109012 + j, -1, 0x01000000, slotTexts[j], 0});
  }
  // Then the single-link item 109011 under 30 at position 2, and the chat button 109040 under 200.
  expected.push_back({30, 109011, 2, 0x01000000, "Link", 109001});
  expected.push_back({200, 109040, -1, 0x03000000, "Link", 109001});

  // Only the first thirteen insertions are checked field by field; the configuration page's
  // insertions follow them.
  const std::vector<emu::HostCall> inserts = host.callsTo(msg::kInsertAction);
  ASSERT_GE(inserts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("insertion " + std::to_string(i + 1));
    const Expected& e = expected[i];
    const emu::HostCall& call = inserts[i];

    // With p1 at offset 22 masked, the message must equal a bare kInsertAction message.
    EXPECT_EQ(test::maskPointer(call.message, 22), test::messageBytes(msg::kInsertAction));

    // All thirteen insertions use the 74-byte form.
    ASSERT_EQ(call.record.size(), 74u);
    EXPECT_NE(test::u32At(call.record, 50), 0u) << "the text, compared below through the text";
    EXPECT_EQ(test::maskPointer(call.record, 50),
              (test::ActionInfoBytes{74, e.id, e.parent, -2, e.position, 863, e.status, 0xFFFFFFFF,
                                     0, e.param}
                   .bytes()));
    EXPECT_EQ(call.text, e.text);
  }

  // The link actions come before the configuration page's insertions.
  for (std::size_t i = expected.size(); i < inserts.size(); ++i) {
    const Info info = infoOf(inserts[i]);
    EXPECT_NE(info.id, action::kLinksMenu);
    // The range from the single item to the last slot covers ids 109011 to 109021.
    EXPECT_FALSE(info.id >= action::kSingleLinkItem && info.id <= action::kLinkItemBase + 9);
    EXPECT_NE(info.id, action::kChatLinkButton);
  }
  // No action uses the second icon, and none is created hidden.
  for (const emu::HostCall& call : inserts) {
    const Info info = infoOf(call);
    EXPECT_NE(info.param, 109002u);
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Only the thirteen link actions are checked for the hidden bit.
    EXPECT_EQ(infoOf(inserts[i]).status & status::kHidden, 0u);
  }
  // The page is already present once startUp has returned.
  EXPECT_TRUE(host.pageInserted()) << "the page follows within the same message";
}

TEST(LinkActionsStartUp, IconsAndActionsComeBeforeThePage) {
  test::InProcessHost host;
  ASSERT_TRUE(host.startUp());
  // Only the icon and insertion messages are kept, so other host calls in between do not matter.
  std::vector<std::uint32_t> order;  // 10130 / 10101 in the order sent
  for (const emu::HostCall& call : host.calls()) {
    if (call.op != emu::HostCall::Op::SendToHost) continue;
    if (call.messageId == msg::kRegisterIcon || call.messageId == msg::kInsertAction) {
      order.push_back(call.messageId);
    }
  }
  // At least two icons plus thirteen insertions.
  ASSERT_GE(order.size(), 15u);
  EXPECT_EQ(order[0], msg::kRegisterIcon);
  EXPECT_EQ(order[1], msg::kRegisterIcon);
  // Every insertion comes after both icons.
  for (std::size_t i = 2; i < order.size(); ++i) EXPECT_EQ(order[i], msg::kInsertAction);
}

// With a module handle that changes between calls, each icon registration
// is seen to ask for it afresh.
TEST(LinkActionsStartUp, TwoIconRecordsEachWithAFreshModuleHandle) {
  // A bare emulator with no plug-in: registerIcons is called directly.
  emu::HostEmulator iconHost;
  std::uint32_t handle = 0x10000000;
  // Each call answers the current handle and then moves it on by 0x01000000, so the two icons
  // expect 0x10000000 and 0x11000000.
  iconHost.hooks().pluginInstance = [&handle] {
    const std::uint32_t answered = handle;
    handle += 0x01000000;
    return static_cast<int>(answered);
  };
  {
    // The scope makes iconHost current only for this block.
    test::CurrentHostScope scope(&iconHost);
    registerIcons();
  }

  using Op = emu::HostCall::Op;
  std::vector<std::pair<Op, std::uint32_t>> sequence;
  for (const emu::HostCall& call : iconHost.calls()) sequence.emplace_back(call.op, call.messageId);
  // The whole call log must be exactly ask, send, ask, send: the handle is asked twice and never
  // reused.
  EXPECT_EQ(sequence,
            (std::vector<std::pair<Op, std::uint32_t>>{{Op::GetPluginInstance, 0},
                                                       {Op::SendToHost, msg::kRegisterIcon},
                                                       {Op::GetPluginInstance, 0},
                                                       {Op::SendToHost, msg::kRegisterIcon}}));
  const auto icons = iconHost.callsTo(msg::kRegisterIcon);
  ASSERT_EQ(icons.size(), 2u);
  const std::uint32_t modules[] = {0x10000000, 0x11000000};
  const std::uint32_t ids[] = {109001, 109002};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    RecordBuilder r;
    // Icon ids 109001 and 109002 carry 1 and 2 in their second field.
    r.u16(36).u16(0).u32(ids[i]).u32(static_cast<std::uint32_t>(i + 1)).u32(0).u32(1);
    r.u32(modules[i]).u32(101).u32(0).u32(0);
    Bytes actual = icons[i].record;
    // The two gap bytes are cleared on the actual record so the comparison holds whatever they
    // contain.
    actual[2] = actual[3] = 0;  // the gap after the size carries nothing
    EXPECT_EQ(actual, r.bytes);
  }
}

TEST(LinkActionsStartUp, IconRecordsThroughTheEmulatorCarryItsModuleHandle) {
  test::InProcessHost host;
  ASSERT_TRUE(host.startUp());
  const std::vector<emu::HostCall>& calls = host.calls();
  std::vector<std::int32_t> instances;
  std::vector<Bytes> icons;
  for (const emu::HostCall& call : calls) {
    // The handles the emulator answered are collected in order, so each icon can be compared with
    // the handle asked just before it.
    if (call.op == emu::HostCall::Op::GetPluginInstance) instances.push_back(call.result);
    if (call.op == emu::HostCall::Op::SendToHost && call.messageId == msg::kRegisterIcon) {
      icons.push_back(call.record);
      // When the n-th icon is sent exactly n handle queries have been made, so a query comes
      // before each record.
      ASSERT_EQ(instances.size(), icons.size()) << "the handle is asked before each record";
    }
  }
  ASSERT_EQ(icons.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_EQ(icons[i].size(), 36u);
    RecordBuilder r;
    r.u16(36).u16(0).u32(109001 + static_cast<std::uint32_t>(i));
    r.u32(static_cast<std::uint32_t>(i + 1)).u32(0).u32(1);
    r.u32(static_cast<std::uint32_t>(instances[i])).u32(101).u32(0).u32(0);
    Bytes actual = icons[i];
    actual[2] = actual[3] = 0;
    EXPECT_EQ(actual, r.bytes);
  }
}

TEST(LinkActionsStartUp, BuildUserInterfaceAnswersOne) {
  test::InProcessHost host;
  ASSERT_TRUE(host.startUp());
  // The log is cleared so that only the repeated build is counted.
  host.clearCalls();
  // A second kBuildUserInterface answers 1 and sends the two icons and at least thirteen
  // insertions again.
  EXPECT_EQ(host.send(msg::kBuildUserInterface), 1);
  EXPECT_EQ(host.callsTo(msg::kRegisterIcon).size(), 2u);
  EXPECT_GE(host.callsTo(msg::kInsertAction).size(), 13u);
}

// --- the contact menu -----------------------------------------------------

TEST_F(LinkMenuTest, NothingToOfferHidesTheMenuAsNamedAndTheSingleItem) {
  // Lists from an earlier preparation, to see which cases keep them.
  host.addContact(1, kThreeLinks);
  // Contact 1 fills the lists first, so each case below shows whether its preparation keeps or
  // clears them.
  ASSERT_EQ(host.contactMenu(1).items, kThreeItems);

  struct Case {
    const char* name;
    bool settingOn;
    bool nullStatus;
    std::string status;
    bool listsKept;
  } cases[] = {
      {"empty status", true, false, "", true},
      {"no status text at all", true, true, "", true},
      {"setting off", false, false, "see www.other.pl", true},
      {"status without links", true, false, "nothing to see here", false},
  };
  // Each case gets a fresh contact, 11 to 14.
  std::int32_t contact = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++contact;
    host.addContact(contact, c.status);
    // A null status holds no text at all, which differs from an empty text.
    if (c.nullStatus) host.setNullStatus(contact);
    host.setConfigInt(column::kShowInContactMenu, c.settingOn ? 1 : 0);
    reload();
    // contactMenu(1) runs a preparation for contact 1 under the case's setting before the log is
    // cleared.
    host.contactMenu(1);  // refill the lists
    host.clearCalls();

    // The host names the submenu with the contact's instance.
    EXPECT_EQ(host.notify(action::kLinksMenu, group::kContactMenu, contact, notify::kPrepare), 0);
    // The submenu is hidden with cnt set to the contact the host named, while the single item is
    // hidden with cnt -2.
    EXPECT_EQ(visibilityChanges(host),
              (std::vector<Visibility>{{109010, 30, contact, true}, {109011, 30, -2, true}}));
    // Nothing to offer means no text changes.
    for (const Change& change : changesOf(host)) EXPECT_FALSE(change.isText());
    // Exactly one status read, even when the setting is off.
    EXPECT_EQ(statusReads(host, contact), 1);
    // Only a status that has text but no links clears the lists; an empty status, a null status
    // and the setting off keep the earlier ones.
    if (c.listsKept) {
      EXPECT_EQ(host.state().links.found().openLinks, kThreeOpen);
      EXPECT_EQ(host.state().links.found().displayLinks.size(), 3u);
    } else {
      EXPECT_TRUE(host.state().links.found().openLinks.empty());
      EXPECT_TRUE(host.state().links.found().displayLinks.empty());
    }
    const emu::ContactMenu menu = host.contactMenu(contact);
    EXPECT_FALSE(menu.submenuShown);
    EXPECT_FALSE(menu.singleShown);
  }
}

TEST_F(LinkMenuTest, OneLinkUnderTheFourCombinationsOfTheSingleLinkSettings) {
  host.addContact(7, "see www.Example.pl now");
  struct Case {
    bool submenu;
    bool showName;
    bool expectSubmenu;
    std::string singleText;
  } cases[] = {
      {false, false, false, "Link"},
      {false, true, false, "www.example.pl"},
      {true, false, true, ""},
      {true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("submenu ") + (c.submenu ? "yes" : "no") + ", name " +
                 (c.showName ? "yes" : "no"));
    // With kSubmenuForSingleLink on, even one link goes to the submenu. With it off, the single
    // item shows "Link" unless kShowSingleLinkName is on.
    host.setConfigInt(column::kSubmenuForSingleLink, c.submenu ? 1 : 0);
    host.setConfigInt(column::kShowSingleLinkName, c.showName ? 1 : 0);
    reload();
    host.clearCalls();
    const emu::ContactMenu menu = host.contactMenu(7);
    const std::vector<Change> changes = changesOf(host);
    std::vector<Visibility> visibility = visibilityChanges(host);

    if (c.expectSubmenu) {
      EXPECT_TRUE(menu.submenuShown);
      EXPECT_FALSE(menu.singleShown);
      EXPECT_EQ(menu.items, Strings{"www.example.pl"});
      // Submenu shown, single item hidden, slot 0 shown and slots 1 to 9 hidden, in that order.
      std::vector<Visibility> want = {
          {109010, 30, -2, false}, {109011, 30, -2, true}, {kSlot0, 109010, -2, false}};
      for (std::uint32_t j = 1; j < 10; ++j) want.push_back({kSlot0 + j, 109010, -2, true});
      EXPECT_EQ(visibility, want);
      ASSERT_FALSE(changes.empty());
      // The slot's text is sent before any status change.
      EXPECT_TRUE(changes[0].isText());
      EXPECT_EQ(changes[0].id, kSlot0);
      EXPECT_EQ(changes[0].parent, action::kLinksMenu);
      EXPECT_EQ(changes[0].cnt, kNoContact);
      EXPECT_EQ(changes[0].text, "www.example.pl");
    } else {
      EXPECT_FALSE(menu.submenuShown);
      EXPECT_TRUE(menu.singleShown);
      EXPECT_EQ(menu.singleText, c.singleText);
      // Here the single item is shown before the submenu is hidden, the reverse of the submenu
      // case.
      EXPECT_EQ(visibility,
                (std::vector<Visibility>{{109011, 30, -2, false}, {109010, 30, -2, true}}));
      ASSERT_FALSE(changes.empty());
      EXPECT_TRUE(changes[0].isText());
      EXPECT_EQ(changes[0].id, action::kSingleLinkItem);
      EXPECT_EQ(changes[0].parent, group::kContactMenu);
      EXPECT_EQ(changes[0].cnt, kNoContact);
      EXPECT_EQ(changes[0].text, c.singleText);
    }

    // Whichever item shows it, the link opened is entry 0 of the open forms.
    host.clearOpenedLinks();
    host.chooseMenuItem(7, c.expectSubmenu ? kSlot0 : action::kSingleLinkItem, false);
    EXPECT_EQ(host.openedLinks(), Strings{"http://www.Example.pl"});
  }
}

TEST_F(LinkMenuTest, ThreeLinksFillThreeSlotsInOrderAndHideTheRest) {
  host.addContact(3, kThreeLinks);
  const emu::ContactMenu menu = host.contactMenu(3);
  EXPECT_TRUE(menu.submenuShown);
  EXPECT_FALSE(menu.singleShown);
  EXPECT_EQ(menu.items, kThreeItems);
  // Item ids run consecutively from kSlot0.
  EXPECT_EQ(menu.itemIds, (std::vector<std::uint32_t>{109012, 109013, 109014}));
  EXPECT_EQ(host.state().links.found().openLinks, kThreeOpen);

  const std::vector<Change> changes = changesOf(host);
  // Texts first, in slot order, then every status change.
  ASSERT_GE(changes.size(), 3u);
  for (std::uint32_t j = 0; j < 3; ++j) {
    EXPECT_TRUE(changes[j].isText());
    EXPECT_EQ(changes[j].id, kSlot0 + j);
    EXPECT_EQ(changes[j].parent, action::kLinksMenu);
    EXPECT_EQ(changes[j].cnt, kNoContact);
    EXPECT_EQ(changes[j].text, kThreeItems[j]);
  }
  for (std::size_t i = 3; i < changes.size(); ++i) EXPECT_TRUE(changes[i].isStatus());

  // Twelve status changes in all: the submenu, the single item and ten slots.
  std::vector<Visibility> want = {{109010, 30, -2, false}, {109011, 30, -2, true}};
  for (std::uint32_t j = 0; j < 3; ++j) want.push_back({kSlot0 + j, 109010, -2, false});
  for (std::uint32_t j = 3; j < 10; ++j) want.push_back({kSlot0 + j, 109010, -2, true});
  EXPECT_EQ(visibilityChanges(host), want);

  // A change record carries only what its mask names.
  for (const emu::HostCall& call : host.callsTo(msg::kSetAction)) {
    // Each change record is 74 bytes and carries no position, icon or width; text records leave
    // statusMask zero and status records leave the text pointer zero.
    ASSERT_EQ(call.record.size(), 74u);
    const Info info = infoOf(call);
    EXPECT_EQ(info.position, 0);
    EXPECT_EQ(info.param, 0u);
    EXPECT_EQ(info.width, 0u);
    if (info.mask == mask::kText) {
      EXPECT_EQ(info.statusMask, 0u);
    }
    if (info.mask == mask::kStatus) {
      EXPECT_EQ(info.text, 0u);
    }
  }
}

// Every host call of a preparation, in order, each change record byte by
// byte: the status read first, then 74-byte records carrying only what their
// mask names (the text pointer is compared through the text it points to).
TEST_F(LinkMenuTest, PreparationsSendExactlyTheseRecordsInThisOrder) {
  // Contact 5 has an open chat, so its button can be refreshed.
  host.addContact(3, kThreeLinks);
  host.addContact(4, "nothing to see");
  host.addContact(5, "at www.Five.pl");
  host.openChat(5);

  // One expected host call: a read of a contact's status, or a change.
  struct Step {
    std::int32_t readContact;  // != 0: GetValue(1, contact, 18, text)
    std::uint32_t id, parent;
    std::int32_t cnt;
    std::uint32_t mask, status;
    std::string text;
  };
  // A read step; all the change fields stay zero.
  auto read = [](std::int32_t contact) { return Step{contact, 0, 0, 0, 0, 0, ""}; };
  auto text = [](std::uint32_t id, std::uint32_t parent, std::int32_t cnt, std::string t) {
    return Step{0, id, parent, cnt, mask::kText, 0, std::move(t)};
  };
  // Shown means status 0 and hidden means kHidden; both are sent with statusMask kHidden below.
  auto visible = [](std::uint32_t id, std::uint32_t parent, std::int32_t cnt, bool shown) {
    return Step{0, id, parent, cnt, mask::kStatus, shown ? 0u : status::kHidden, ""};
  };

  // A three-link refresh reads the status once, sends three texts, shows the submenu, hides the
  // single item, then shows slots 0 to 2 and hides slots 3 to 9.
  std::vector<Step> fill = {read(3)};
  for (std::uint32_t j = 0; j < 3; ++j)
    fill.push_back(text(kSlot0 + j, 109010, -2, kThreeItems[j]));
  // These changes use cnt -2 although the notification named contact 3. Only the hiding of the
  // submenu when there is no link keeps the named contact, as the second case shows.
  fill.push_back(visible(109010, 30, -2, true));
  fill.push_back(visible(109011, 30, -2, false));
  for (std::uint32_t j = 0; j < 10; ++j) fill.push_back(visible(kSlot0 + j, 109010, -2, j < 3));

  struct Case {
    const char* name;
    std::uint32_t id, parent;
    std::int32_t cnt;
    std::vector<Step> steps;
  } cases[] = {
      {"three links", 109010, 30, 3, fill},
      {"no link: hidden as named, then the single item",
       109010,
       30,
       4,
       {read(4), visible(109010, 30, 4, false), visible(109011, 30, -2, false)}},
      {"chat button: shown, then its text",
       109040,
       200,
       5,
       {read(5), visible(109040, 200, 5, true), text(109040, 200, 5, "http://www.Five.pl")}},
  };
  // Each case sends one kRefresh and compares every host call it caused, in order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.clearCalls();
    EXPECT_EQ(host.notify(c.id, c.parent, c.cnt, notify::kRefresh), 0);
    const std::vector<emu::HostCall>& calls = host.calls();
    // The call count must match the steps exactly, so any extra host call fails the case.
    ASSERT_EQ(calls.size(), c.steps.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i));
      const Step& s = c.steps[i];
      const emu::HostCall& call = calls[i];
      if (s.readContact != 0) {
        ASSERT_EQ(call.op, emu::HostCall::Op::GetValue);
        // Table 1, the contact's row, column 18, a text wanted, no buffer offered.
        EXPECT_EQ(call.args, (std::vector<std::int32_t>{1, s.readContact, 18, 1, 0, 0}));
        continue;
      }
      ASSERT_EQ(call.op, emu::HostCall::Op::SendToHost);
      // With p1 masked, each message must be a bare kSetAction.
      EXPECT_EQ(test::maskPointer(call.message, 22), test::messageBytes(msg::kSetAction));

      const bool isText = s.mask == mask::kText;
      ASSERT_EQ(call.record.size(), 74u);
      // A text record must carry a non-null pointer, and the text it points to is compared through
      // what the emulator read.
      if (isText) {
        EXPECT_NE(test::u32At(call.record, 50), 0u);
        EXPECT_EQ(call.text, s.text);
      }
      // For text records the pointer at offset 50 is masked before the byte comparison. Status
      // records are compared whole, including statusMask kHidden.
      EXPECT_EQ(isText ? test::maskPointer(call.record, 50) : call.record,
                (test::ActionInfoBytes{74, s.id, s.parent, s.cnt, 0, s.mask, isText ? 0 : s.status,
                                       isText ? 0 : status::kHidden}
                     .bytes()));
    }
  }
}

std::string manyLinks(int count) {
  std::string status;
  for (int i = 1; i <= count; ++i) status += "www.l" + std::to_string(i) + ".pl ";
  return status;
}

// The number shown is the smallest of the links found, the stored count and the ten slots: 12
// links with count 15 still show 10.
TEST_F(LinkMenuTest, TenAndMoreLinksUseAtMostTheTenSlots) {
  struct Case {
    int links;
    int linkCount;  // as stored; loading takes it unchanged
    std::size_t shown;
  } cases[] = {{10, 10, 10}, {12, 10, 10}, {12, 15, 10}, {5, 2, 2}};
  std::int32_t contact = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.links) + " links, count " + std::to_string(c.linkCount));
    ++contact;
    host.addContact(contact, manyLinks(c.links));
    host.setConfigInt(column::kLinkCount, c.linkCount);
    reload();
    host.clearCalls();
    const emu::ContactMenu menu = host.contactMenu(contact);
    Strings want;
    for (std::size_t i = 1; i <= c.shown; ++i) want.push_back("www.l" + std::to_string(i) + ".pl");
    EXPECT_EQ(menu.items, want);
    for (const Change& change : changesOf(host)) {
      // No change is addressed at or beyond kLinkItemBase + 10.
      EXPECT_LT(change.id, action::kLinkItemBase + 10) << "there is no eleventh slot";
    }
    std::size_t texts = 0;
    for (const Change& change : changesOf(host)) texts += change.isText() ? 1 : 0;
    EXPECT_EQ(texts, c.shown);
    host.clearOpenedLinks();
    // Choosing kLinkItemBase + 10, which is 109022, must open nothing.
    host.chooseMenuItem(contact, action::kLinkItemBase + 10, false);
    EXPECT_TRUE(host.openedLinks().empty()) << "the id after the last slot is no item";
  }
}

TEST_F(LinkMenuTest, ALongerListThanTheSlotsFillsOnlyTheSlots) {
  std::vector<std::string> list;
  for (int i = 0; i < 12; ++i) list.push_back("1item" + std::to_string(i) + ".pl");
  host.clearCalls();
  // fillLinksMenu is called directly, without a preparation or a status read.
  fillLinksMenu(list, host.state().settings);
  std::vector<Change> texts;
  for (const Change& c : changesOf(host)) {
    if (c.isText()) texts.push_back(c);
  }
  // Only ten texts are sent; the last two entries are dropped.
  ASSERT_EQ(texts.size(), 10u);
  for (std::uint32_t j = 0; j < 10; ++j) {
    EXPECT_EQ(texts[j].id, kSlot0 + j);
    EXPECT_EQ(texts[j].text, "www.item" + std::to_string(j) + ".pl");
  }
  // The submenu and all ten slots are shown, and the single item is hidden.
  std::vector<Visibility> want = {{109010, 30, -2, false}, {109011, 30, -2, true}};
  for (std::uint32_t j = 0; j < 10; ++j) want.push_back({kSlot0 + j, 109010, -2, false});
  EXPECT_EQ(visibilityChanges(host), want);
}

TEST_F(LinkMenuTest, PrepareAndRefreshAreHandledAlike) {
  host.addContact(3, kThreeLinks);
  for (std::uint32_t code : {notify::kPrepare, notify::kRefresh}) {
    SCOPED_TRACE(code);
    // The lists are emptied first, so each code has to refill them itself.
    host.state().links.foundForTests().openLinks.clear();
    host.state().links.foundForTests().displayLinks.clear();
    host.clearCalls();
    EXPECT_EQ(host.notify(action::kLinksMenu, group::kContactMenu, 3, code), 0);
    EXPECT_EQ(host.state().links.found().openLinks, kThreeOpen);
    // Twelve status changes: the submenu, the single item and ten slots.
    EXPECT_EQ(visibilityChanges(host).size(), 12u);
  }
}

// --- choosing an item -----------------------------------------------------

TEST_F(LinkMenuTest, ChoosingOpensTheEntryOfItsSlotAndNothingOutsideTheList) {
  host.addContact(3, kThreeLinks);
  ASSERT_EQ(host.contactMenu(3).items, kThreeItems);
  // 109011, the single item, opens entry 0; slots 109012 to 109014 open entries 0 to 2; 109015 and
  // later slots lie past the three entries and open nothing.
  struct Case {
    std::uint32_t id;
    Strings opened;
  } cases[] = {
      {109011, {kThreeOpen[0]}},
      {109012, {kThreeOpen[0]}},
      {109013, {kThreeOpen[1]}},
      {109014, {kThreeOpen[2]}},
      {109015, {}},
      {109017, {}},
      {109021, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    host.clearOpenedLinks();
    host.clearClipboard();
    host.chooseMenuItem(3, c.id, false);
    EXPECT_EQ(host.openedLinks(), c.opened);
    // Without Shift nothing is ever copied.
    EXPECT_TRUE(host.clipboardBytes().empty());
  }
  // The lists are those of the last preparation, whatever contact chooses.
  EXPECT_EQ(host.state().links.found().openLinks, kThreeOpen);
}

TEST_F(LinkMenuTest, ShiftCopiesTheOpenFormAndOpensNothing) {
  host.addContact(3, kThreeLinks);
  ASSERT_EQ(host.contactMenu(3).items, kThreeItems);

  // With Shift, slot 1's open form is copied and nothing is opened.
  host.chooseMenuItem(3, 109013, true);
  EXPECT_TRUE(host.openedLinks().empty());
  EXPECT_EQ(host.clipboardBytes(), clipboardText("http://www.Two.pl"));

  host.clearClipboard();
  host.chooseMenuItem(3, 109014, false);
  EXPECT_EQ(host.openedLinks(), Strings{"http://www.three.pl"});
  EXPECT_TRUE(host.clipboardBytes().empty()) << "without Shift nothing is copied";

  // Shift is read when the choice is handled, not when the menu was prepared.
  host.clearOpenedLinks();
  // Shift is on during the preparation but off at activation, so the link is opened and not
  // copied.
  host.setShift(true);
  ASSERT_EQ(host.contactMenu(3).items, kThreeItems);
  host.setShift(false);
  // The activation is sent directly with the submenu as parent, as a slot's notification would be.
  host.notify(109012, action::kLinksMenu, 3, notify::kActivate);
  EXPECT_EQ(host.openedLinks(), Strings{"http://one.pl"});
  EXPECT_TRUE(host.clipboardBytes().empty());
}

TEST_F(LinkMenuTest, ChoosingOutsideTheListCopiesNothingEither) {
  host.addContact(3, kThreeLinks);
  ASSERT_EQ(host.contactMenu(3).items, kThreeItems);
  // 109017 is slot 5, past the three entries, so even with Shift nothing is copied.
  host.chooseMenuItem(3, 109017, true);
  EXPECT_TRUE(host.clipboardBytes().empty());
  EXPECT_TRUE(host.openedLinks().empty());

  // Lists emptied since the menu was prepared.
  host.state().links.foundForTests().openLinks.clear();
  host.state().links.foundForTests().displayLinks.clear();
  // With the lists emptied, neither slot 0 nor the single item has an entry to use.
  host.chooseMenuItem(3, 109012, false);
  host.chooseMenuItem(3, 109011, true);
  EXPECT_TRUE(host.openedLinks().empty());
  EXPECT_TRUE(host.clipboardBytes().empty());
}

TEST_F(LinkMenuTest, UseLinkAtChecksItsBound) {
  // The lists are set directly, with no preparation.
  host.state().links.foundForTests().openLinks = {"http://a.pl", "http://b.pl"};
  host.state().links.foundForTests().displayLinks = {"0a.pl", "0b.pl"};
  struct Case {
    std::size_t index;
    bool copy;
    Strings opened;
    std::string copied;  // "" = nothing
  } cases[] = {
      {0, false, {"http://a.pl"}, ""},
      {1, false, {"http://b.pl"}, ""},
      {1, true, {}, "http://b.pl"},
      {2, false, {}, ""},
      {2, true, {}, ""},
      {static_cast<std::size_t>(-1), false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.copy ? " copy" : " open"));
    host.clearOpenedLinks();
    host.clearClipboard();
    // The index is checked against the list size; an index at or past the end neither opens nor
    // copies.
    useLinkAt(host.state().links.found(), c.index, c.copy);
    EXPECT_EQ(host.openedLinks(), c.opened);
    if (c.copied.empty()) {
      EXPECT_TRUE(host.clipboardBytes().empty());
    } else {
      EXPECT_EQ(host.clipboardBytes(), clipboardText(c.copied));
    }
  }
  // Using an entry leaves the lists as they were.
  EXPECT_EQ(host.state().links.found().openLinks, (Strings{"http://a.pl", "http://b.pl"}));
}

TEST_F(LinkMenuTest, CodesOtherThanTheirOwnDoNothing) {
  host.addContact(3, kThreeLinks);
  ASSERT_EQ(host.contactMenu(3).items, kThreeItems);
  host.clearCalls();

  // Activate on the submenu itself; prepare, refresh and apply on a slot; an
  // unknown id; a code the plug-in does not know on the chat button.
  struct Case {
    std::uint32_t id, parent, code;
  } cases[] = {
      {action::kLinksMenu, group::kContactMenu, notify::kActivate},
      {109013, action::kLinksMenu, notify::kPrepare},
      {109013, action::kLinksMenu, notify::kRefresh},
      {109013, action::kLinksMenu, notify::kApply},
      {action::kSingleLinkItem, group::kContactMenu, notify::kPrepare},
      {109022, action::kLinksMenu, notify::kActivate},
      {109009, group::kContactMenu, notify::kActivate},
      {action::kChatLinkButton, group::kChatWindow, notify::kApply},
      {action::kChatLinkButton, group::kChatWindow, 11},
      {action::kLinksMenu, group::kContactMenu, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " code " + std::to_string(c.code));
    // Each case is sent twice, with Shift on and off; both answers are 0.
    host.setShift(true);
    EXPECT_EQ(host.notify(c.id, c.parent, 3, c.code), 0);
    host.setShift(false);
    EXPECT_EQ(host.notify(c.id, c.parent, 3, c.code), 0);
  }
  EXPECT_TRUE(host.openedLinks().empty());
  EXPECT_TRUE(host.clipboardBytes().empty());
  // None of these notifications changes an action, reads a status, touches the lists or reports an
  // error.
  EXPECT_TRUE(host.callsTo(msg::kSetAction).empty());
  EXPECT_EQ(statusReads(host, 3), 0);
  EXPECT_EQ(host.state().links.found().openLinks, kThreeOpen);
  EXPECT_EQ(host.errorCount(), 0);
}

// --- the configuration page's notifications ------------------------------

TEST_F(LinkMenuTest, PageControlsGoToThePageWhateverTheirLowBytes) {
  host.addContact(3, kThreeLinks);
  // The first "default" button puts the default extra characters back.
  EXPECT_EQ(host.notify(action::kConfigControlBase | 109120, action::kConfigPage, kNoContact,
                        notify::kActivate),
            0);
  const std::vector<emu::HostCall> values = host.callsTo(msg::kSetActionValue);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(infoOf(values[0]).id, action::kConfigControlBase | 109119);
  EXPECT_EQ(values[0].text, ",.%&=@-");

  // A page id whose low bytes equal the submenu's is not the submenu.
  host.clearCalls();
  // The id has kConfigControlBase set and the submenu's id in its low part; it is not treated as
  // the submenu, so there is no status read and no change.
  EXPECT_EQ(host.notify(action::kConfigControlBase | action::kLinksMenu, group::kContactMenu, 3,
                        notify::kPrepare),
            0);
  EXPECT_EQ(statusReads(host, 3), 0);
  EXPECT_TRUE(host.callsTo(msg::kSetAction).empty());
}

TEST_F(LinkMenuTest, ApplyOnThePageTakesTheValuesOverOnlyWhenThePageExists) {
  host.clearCalls();
  EXPECT_EQ(host.notify(action::kConfigPage, group::kConfigPages, kNoContact, notify::kApply), 0);
  const std::vector<emu::HostCall> handles = host.callsTo(msg::kGetActionHandle);
  ASSERT_GE(handles.size(), 1u);
  // Apply first asks for the handle of the page control: a 12-byte record with id 109101, parent
  // 46 and cnt -2. A non-zero answer leads on to reading the values.
  EXPECT_EQ(handles[0].record, RecordBuilder{}.u32(109101).u32(46).i32(-2).bytes);
  EXPECT_NE(handles[0].result, 0);
  EXPECT_FALSE(host.callsTo(msg::kGetActionValue).empty()) << "the page's values were read";

  // Only kApply reads the page; the other codes ask for no handle and read no value.
  for (std::uint32_t code : {notify::kActivate, notify::kPrepare, notify::kRefresh}) {
    SCOPED_TRACE(code);
    host.clearCalls();
    EXPECT_EQ(host.notify(action::kConfigPage, group::kConfigPages, kNoContact, code), 0);
    EXPECT_TRUE(host.callsTo(msg::kGetActionHandle).empty());
    EXPECT_TRUE(host.callsTo(msg::kGetActionValue).empty());
  }
}

TEST(LinkActionsPage, ApplyWithoutThePageReadsNothing) {
  test::InProcessHost host;
  // Start without the user-interface message: the page does not exist.
  ASSERT_EQ(host.send(msg::kInit, ptrValue(static_cast<IHost*>(&host))), 1);
  ASSERT_EQ(host.send(msg::kRegisterColumns), 1);
  ASSERT_EQ(host.send(msg::kLoadSettings), 1);
  ASSERT_FALSE(host.pageInserted());
  host.clearCalls();
  EXPECT_EQ(host.notify(action::kConfigPage, group::kConfigPages, kNoContact, notify::kApply), 0);
  const std::vector<emu::HostCall> handles = host.callsTo(msg::kGetActionHandle);
  ASSERT_EQ(handles.size(), 1u);
  // A zero handle stops Apply before any value is read.
  EXPECT_EQ(handles[0].result, 0);
  EXPECT_TRUE(host.callsTo(msg::kGetActionValue).empty());
}

// --- the chat button ------------------------------------------------------

TEST_F(LinkMenuTest, ChatButtonShowsTheWholeFirstLinkOrIsHidden) {
  host.setConfigInt(column::kDisplayLength, 5);  // never applies to the button
  reload();
  struct Case {
    const char* name;
    std::string status;
    bool nullStatus;
    bool settingOn;
    bool shown;
    std::string text;
  } cases[] = {
      {"link", "at www.Example.pl/Long/Path and www.b.pl", false, true, true,
       "http://www.Example.pl/Long/Path"},
      {"no link", "just words", false, true, false, ""},
      {"empty status", "", false, true, false, ""},
      {"null status", "", true, true, false, ""},
      {"setting off", "at www.Example.pl", false, false, false, ""},
  };
  // Each case gets a fresh contact, 21 to 25.
  std::int32_t contact = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++contact;
    host.addContact(contact, c.status);
    if (c.nullStatus) host.setNullStatus(contact);
    host.openChat(contact);
    host.setConfigInt(column::kShowInChatWindow, c.settingOn ? 1 : 0);
    reload();
    host.clearCalls();
    const emu::ChatButton button = host.chatButton(contact);
    EXPECT_EQ(button.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(button.text, c.text);
    }
    // Every change is addressed to the button as the host named it.
    const std::vector<Change> changes = changesOf(host);
    ASSERT_FALSE(changes.empty());
    for (const Change& change : changes) {
      EXPECT_EQ(change.id, action::kChatLinkButton);
      EXPECT_EQ(change.parent, group::kChatWindow);
      EXPECT_EQ(change.cnt, contact);
    }
    if (c.shown) {
      // Shown means two changes: the status first, then the text.
      ASSERT_EQ(changes.size(), 2u);
      EXPECT_TRUE(changes[0].isStatus()) << "shown first";
      EXPECT_EQ(changes[0].status, 0u);
      EXPECT_TRUE(changes[1].isText());
      EXPECT_EQ(changes[1].text, c.text);
    } else {
      // Hidden means a single status change and no text.
      ASSERT_EQ(changes.size(), 1u);
      EXPECT_TRUE(changes[0].isStatus());
      EXPECT_EQ(changes[0].status, status::kHidden);
    }
    // With the setting off the status is not read at all, unlike the contact menu.
    EXPECT_EQ(statusReads(host, contact), c.settingOn ? 1 : 0);
    // The link lists are not the button's.
    EXPECT_TRUE(host.state().links.found().openLinks.empty());
  }
}

TEST_F(LinkMenuTest, ChatButtonTakesTheAttachedStatusOnlyWithTheMarker) {
  host.addContact(5, "host says www.Host.pl");
  host.openChat(5);
  static const char kAttached[] = "new www.Attached.pl";

  // The attached text at p1 is used only when the record is 30 bytes long and p2 is 1234;
  // otherwise the status is read from the host.
  struct Case {
    const char* name;
    std::uint16_t size;
    std::uint32_t p1;
    std::uint32_t p2;
    bool asksHost;
    bool shown;
    std::string text;
  } cases[] = {
      {"marker", 30, ptrValue(kAttached), 1234, false, true, "http://www.Attached.pl"},
      {"marker, no text", 30, 0, 1234, false, false, ""},
      {"other p2", 30, ptrValue(kAttached), 1235, true, true, "http://www.Host.pl"},
      {"no p2", 30, ptrValue(kAttached), 0, true, true, "http://www.Host.pl"},
      {"short record", 29, ptrValue(kAttached), 1234, true, true, "http://www.Host.pl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Value-initialised, so every field not set below is zero.
    ActionNotify record{};
    record.size = c.size;
    record.id = action::kChatLinkButton;
    record.parent = group::kChatWindow;
    record.cnt = 5;
    record.code = notify::kRefresh;
    record.p1 = c.p1;
    record.p2 = c.p2;
    host.clearCalls();
    // The record's address is sent with kActionNotify, which answers 0.
    EXPECT_EQ(host.send(msg::kActionNotify, ptrValue(&record)), 0);
    EXPECT_EQ(statusReads(host, 5), c.asksHost ? 1 : 0);
    // With the marker but no text, the host is not asked and the button is hidden.
    test::expectChatButton(host, 5, c.shown, c.text);
  }
}

TEST_F(LinkMenuTest, ClickingTheChatButtonOpensOrCopiesTheFirstLink) {
  host.addContact(5, "see http://First.pl/A and www.second.pl");
  host.openChat(5);
  static const char kAttached[] = "www.attached.pl";
  struct Case {
    const char* name;
    bool shift;
    std::uint32_t p1, p2;
    Strings opened;
    std::string copied;
  } cases[] = {
      {"open", false, 0, 0, {"http://First.pl/A"}, ""},
      {"copy", true, 0, 0, {}, "http://First.pl/A"},
      {"the marker is not consulted", false, ptrValue(kAttached), 1234, {"http://First.pl/A"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.clearOpenedLinks();
    host.clearClipboard();
    host.clearCalls();
    host.setShift(c.shift);
    // The marker values are passed with the click as well; the click ignores them.
    EXPECT_EQ(
        host.notify(action::kChatLinkButton, group::kChatWindow, 5, notify::kActivate, c.p1, c.p2),
        0);
    host.setShift(false);
    EXPECT_EQ(host.openedLinks(), c.opened);
    if (c.copied.empty()) {
      EXPECT_TRUE(host.clipboardBytes().empty());
    } else {
      EXPECT_EQ(host.clipboardBytes(), clipboardText(c.copied));
    }
    // A click reads the status once, whatever p1 and p2 hold.
    EXPECT_EQ(statusReads(host, 5), 1);
    EXPECT_TRUE(host.callsTo(msg::kSetAction).empty()) << "a click changes no action";
    EXPECT_TRUE(host.state().links.found().openLinks.empty()) << "the lists are not touched";
  }

  // Through the emulator's own click as well.
  host.clearOpenedLinks();
  host.clickChatButton(5, false);
  EXPECT_EQ(host.openedLinks(), Strings{"http://First.pl/A"});
}

TEST_F(LinkMenuTest, ClickingTheChatButtonWithoutALinkDoesNothing) {
  host.addContact(6, "nothing here");
  host.addContact(8, "");
  host.addContact(9, "x");
  host.setNullStatus(9);
  // Contact 6 has no link, 8 an empty status and 9 a null status; a click with or without Shift
  // does nothing for any of them.
  for (std::int32_t contact : {6, 8, 9}) {
    SCOPED_TRACE(contact);
    host.openChat(contact);
    for (bool shift : {false, true}) {
      host.clickChatButton(contact, shift);
      EXPECT_TRUE(host.openedLinks().empty());
      EXPECT_TRUE(host.clipboardBytes().empty());
    }
  }
  // The setting governs only what the button shows, not a click on it.
  host.addContact(4, "www.still.pl");
  // The button setting is off, yet the click still opens the link.
  host.setConfigInt(column::kShowInChatWindow, 0);
  reload();
  host.openChat(4);
  host.clickChatButton(4, false);
  EXPECT_EQ(host.openedLinks(), Strings{"http://www.still.pl"});
}

// --- shortening of menu texts ---------------------------------------------

TEST_F(LinkMenuTest, MenuTextsAreShortenedToTheDisplayLengthButNeverTheOpenedLink) {
  // 18-byte display forms: "www.abcdefghij.pl" is 17, "www.abcdefghijk.pl" 18.
  host.addContact(2, "x www.abcdefghijk.pl y http://Short.pl z www.abcdefghij.pl");
  host.addContact(3, "only www.Abcdefghijk.pl");
  host.openChat(3);
  const std::string ell(1, '\x85');
  struct Case {
    int displayLength;
    Strings items;
    std::string single;
  } cases[] = {
      {0, {"www.abcdefghijk.pl", "short.pl", "www.abcdefghij.pl"}, "www.abcdefghijk.pl"},
      {-3, {"www.abcdefghijk.pl", "short.pl", "www.abcdefghij.pl"}, "www.abcdefghijk.pl"},
      {18, {"www.abcdefghijk.pl", "short.pl", "www.abcdefghij.pl"}, "www.abcdefghijk.pl"},
      {17, {"www.abcdefghijk." + ell, "short.pl", "www.abcdefghij.pl"}, "www.abcdefghijk." + ell},
      {8, {"www.abc" + ell, "short.pl", "www.abc" + ell}, "www.abc" + ell},
      {1, {ell, ell, ell}, ell},
  };
  // The single item carries the link's name, so its text is shortened too.
  host.setConfigInt(column::kShowSingleLinkName, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayLength);
    host.setConfigInt(column::kDisplayLength, c.displayLength);
    reload();
    EXPECT_EQ(host.contactMenu(2).items, c.items);
    for (const std::string& item : c.items) {
      // A positive display length bounds every item's size in bytes; 0 and -3 leave texts whole.
      if (c.displayLength > 0) {
        EXPECT_LE(item.size(), static_cast<std::size_t>(c.displayLength));
      }
    }
    const emu::ContactMenu single = host.contactMenu(3);
    ASSERT_TRUE(single.singleShown);
    EXPECT_EQ(single.singleText, c.single);

    // What is opened, copied and shown on the chat button stays whole.
    host.clearOpenedLinks();
    host.clearClipboard();
    // The opened and copied links and the chat button's text are never shortened.
    host.chooseMenuItem(3, action::kSingleLinkItem, false);
    EXPECT_EQ(host.openedLinks(), Strings{"http://www.Abcdefghijk.pl"});
    host.chooseMenuItem(3, action::kSingleLinkItem, true);
    EXPECT_EQ(host.clipboardBytes(), clipboardText("http://www.Abcdefghijk.pl"));
    EXPECT_EQ(host.chatButton(3).text, "http://www.Abcdefghijk.pl");
  }

  // "Link" is no link name: it is never shortened.
  host.setConfigInt(column::kShowSingleLinkName, 0);
  host.setConfigInt(column::kDisplayLength, 2);
  reload();
  // At display length 2 the fixed text "Link" is still shown whole.
  EXPECT_EQ(host.contactMenu(3).singleText, "Link");
}

}  // namespace
}  // namespace brisko
