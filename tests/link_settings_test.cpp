// The settings: defaults, the thirteen configuration columns, loading them,
// and taking the configuration page's values over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "emulator/host_emulator.h"
#include "host/ids.h"
#include "host/records.h"
#include "menu/status_refresh.h"
#include "plugin/plugin_state.h"
#include "settings/columns.h"
#include "settings/link_settings.h"
#include "tests/support/cp1250.h"
#include "tests/support/in_process.h"
#include "tests/support/record_bytes.h"

namespace brisko {
namespace {

// Fields of packed records are compared as copies (unary +, or a local): the
// test macros take their arguments by reference, and a reference to a packed
// field may be misaligned.

using test::cp1250;
using test::InProcessHost;
using test::RecordBuilder;

// The expression every fresh configuration starts with (107 characters).
const std::string kExpression =
    R"(\b(\w+://[^\s<]+|([^\s>]+@)?([\w\-]+\.)+(com|org|gov|edu|biz|info|pro|net|[a-zA-Z]{2})(:\d+)?(/[^\s<]+)?)\b)";

// Page control ids are this base OR'd with a column id; the order test checks that the base sits
// only in the top byte, so masking with 0x00FFFFFF gives the column back.
constexpr std::uint32_t kControlBase = action::kConfigControlBase;
// The page id that every read and write of a page control carries at offset 6 of its record.
constexpr std::uint32_t kPage = action::kConfigPage;

// Starts the emulator with the linked-in plug-in: 20001, 21001, 22000, 22100.
// The page's apply event as the menus handle it: take the values over, then
// refresh the chat buttons when that is asked for.
void applyPage(LinkSettings& settings) {
  // applyConfigPage returns true when the chat-window option changed or is on afterwards, as the
  // refresh-rule tests show. The refresh therefore runs once, after every control has been read
  // and corrected, which is the order the order test expects.
  if (applyConfigPage(settings)) refreshChatButtons();
}

// Each test gets its own host with the plug-in already started, so registration and the first load
// have run before the test body. A failed start-up stops the test in SetUp.
class StartedHost : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.startUp()); }
  InProcessHost host;
};

// --- construction -----------------------------------------------------------

TEST(PluginStateConstruction, LimitsDefaultsAndIconIds) {
  // These are the bounds the page rules below enforce: display length 1..999, link count 1..10,
  // analysed length 0..9999, extra characters up to 100 bytes, expression up to 300 bytes.
  static_assert(limits::maxDisplayLength == 999);
  static_assert(limits::maxLinkCount == 10);
  static_assert(limits::maxAnalysedLength == 9999);
  static_assert(limits::maxExtraCharsLength == 100u);
  static_assert(limits::maxRegexLength == 300u);
  static_assert(action::kPluginIcon == 109001 && action::kPluginIcon2 == 109002);
  PluginState state;  // no host: construction makes no host call
  // A fresh state holds no found links of either kind.
  EXPECT_TRUE(state.links.found().displayLinks.empty());
  EXPECT_TRUE(state.links.found().openLinks.empty());

  const LinkSettings& s = state.settings;
  // These are setDefaults' values, which construction applies; the bare LinkSettings below shows
  // that a plain LinkSettings does not get them.
  EXPECT_EQ(s.displayLength, 20);
  EXPECT_EQ(s.linkCount, 4);
  EXPECT_EQ(s.analysedLength, 0);
  EXPECT_TRUE(s.cutHttp);
  EXPECT_TRUE(s.cutWww);
  EXPECT_TRUE(s.showInContactMenu);
  EXPECT_TRUE(s.showInChatWindow);
  EXPECT_FALSE(s.submenuForSingleLink);
  EXPECT_FALSE(s.showSingleLinkName);
  EXPECT_FALSE(s.useRegex);
  EXPECT_EQ(s.extraChars, ",.%&=@-");
  EXPECT_EQ(s.regexSource, kExpression);
  // 107 is the byte length of kExpression, so a change to the default expression must change this
  // count too.
  EXPECT_EQ(s.regexSource.size(), 107u);

  // Before setDefaults every number is 0 and every flag off.
  const LinkSettings bare;
  // Comparing one tuple gives a single failure message that shows all ten values at once; the two
  // strings are not checked here.
  EXPECT_EQ(std::make_tuple(bare.displayLength, bare.linkCount, bare.analysedLength, bare.cutHttp,
                            bare.cutWww, bare.showInContactMenu, bare.showInChatWindow,
                            bare.submenuForSingleLink, bare.showSingleLinkName, bare.useRegex),
            std::make_tuple(0, 0, 0, false, false, false, false, false, false, false));
}

// Negative, flipped and emptied values are all overwritten, so setDefaults sets these fields
// whatever they currently hold.
TEST(PluginStateConstruction, SetDefaultsRestoresTheInitialValues) {
  PluginState state;
  state.settings.linkCount = -3;
  state.settings.cutWww = false;
  state.settings.useRegex = true;
  state.settings.extraChars = "x";
  state.settings.regexSource.clear();
  setDefaults(state.settings);
  EXPECT_EQ(state.settings.linkCount, 4);
  EXPECT_TRUE(state.settings.cutWww);
  EXPECT_FALSE(state.settings.useRegex);
  EXPECT_EQ(state.settings.extraChars, ",.%&=@-");
  EXPECT_EQ(state.settings.regexSource, kExpression);
}

// --- registration -----------------------------------------------------------

struct ExpectedColumn {
  // The column id, which is also the low part of the matching page control id.
  std::uint32_t id;
  const char* key;
  // 0 for a number column and 1 for a text column. The registration record carries the integer
  // default only for type 0, and a default-text pointer only for type 1.
  std::uint32_t type;
  // Used only when type is 0.
  std::int32_t intDefault;
  // Used only when type is 1; compared against the text the host captured through the pointer.
  std::string textDefault;
};

// Rows are in the order the plug-in registers the columns, which is not sorted by id. The defaults
// differ from setDefaults: link count 5 rather than 4, cut-www off, and other extra characters.
// The loading tests rely on these registered values.
const std::vector<ExpectedColumn>& expectedColumns() {
  static const std::vector<ExpectedColumn> table = {
      {109110, "Brisko/cfg_wyswietlaj_w_menu", 0, 1, ""},
      {109111, "Brisko/cfg_wyswietlaj_w_rozmowie", 0, 1, ""},
      {109112, "Brisko/cfg_tworz_podmenu", 0, 0, ""},
      {109113, "Brisko/cfg_wyswietlaj_nazwe", 0, 0, ""},
      {109114, "Brisko/cfg_dl_analizowanego", 0, 0, ""},
      {109115, "Brisko/cfg_liczba_linkow", 0, 5, ""},
      {109116, "Brisko/cfg_dl_linku", 0, 20, ""},
      {109117, "Brisko/cfg_ucinaj_http", 0, 1, ""},
      {109118, "Brisko/cfg_ucinaj_www", 0, 0, ""},
      {109129, "Brisko/cfg_metodaSzukania_autor", 1, 0, "0"},
      {109128, "Brisko/cfg_metodaSzukania_regex", 1, 0, "-1"},
      {109122, "Brisko/cfg_skladnia_regex", 1, 0, kExpression},
      {109119, "Brisko/cfg_skladnia_http", 1, 0, "-@$?&%="},
  };
  return table;
}

TEST_F(StartedHost, RegistersThirteenColumnsByteByByte) {
  // Calls are kept in send order, so call i must match row i of the table.
  const auto calls = host.callsTo(msg::kRegisterConfigColumn);
  const auto& expected = expectedColumns();
  ASSERT_EQ(calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("registration " + std::to_string(i) + ": " + expected[i].key);
    const auto& call = calls[i];
    const auto& want = expected[i];
    // 39 bytes = 2 (size) + 5×4 + 1 + 4×4. This puts the id at offset 23, the type at 27, the
    // default slot at 31 and the key pointer at 35.
    ASSERT_EQ(call.message.size(), 39u);
    RecordBuilder bytes;
    bytes.u16(39).u32(1102).u32(0).u32(0).u32(0).u32(0).u8(0).u32(want.id).u32(want.type);
    // For a text column the default slot holds a pointer to the default text instead. The expected
    // bytes put 0 there, and the seen bytes get that slot masked as well.
    bytes.u32(want.type == 0 ? static_cast<std::uint32_t>(want.intDefault) : 0u);
    bytes.u32(0);  // the key's pointer, checked through the text below
    // Pointers differ from run to run, so they are zeroed in a copy before the byte comparison.
    // They are then checked separately for being non-null, and the text they point to is compared
    // through the call's captured strings.
    std::vector<std::uint8_t> seen = test::maskPointer(call.message, 35);
    if (want.type == 1) seen = test::maskPointer(seen, 31);
    EXPECT_EQ(seen, bytes.bytes);
    EXPECT_NE(test::u32At(call.message, 35), 0u);
    EXPECT_EQ(call.text, want.key);
    if (want.type == 1) {
      EXPECT_NE(test::u32At(call.message, 31), 0u);
      EXPECT_EQ(call.defaultText, want.textDefault);
    }
  }
  // The host's table holds them, with their defaults.
  ASSERT_EQ(host.columns().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(host.columns()[i].id, expected[i].id);
    EXPECT_EQ(host.columns()[i].key, expected[i].key);
  }
}

// Sending the registration message again registers all thirteen columns a second time, and the
// plug-in answers 1.
TEST_F(StartedHost, RegisterColumnsAnswersOne) {
  host.clearCalls();
  EXPECT_EQ(host.send(msg::kRegisterColumns), 1);
  EXPECT_EQ(host.callsTo(msg::kRegisterConfigColumn).size(), 13u);
}

// --- loading ----------------------------------------------------------------

TEST_F(StartedHost, FreshConfigurationLoadsTheRegisteredDefaults) {
  // After start-up the settings hold the registered column defaults, not setDefaults' values. That
  // is why linkCount is 5, cutWww is off and extraChars is the column's default text. The regex
  // radio's default "-1" leaves useRegex off.
  const LinkSettings& s = host.state().settings;
  EXPECT_EQ(s.linkCount, 5);
  EXPECT_FALSE(s.cutWww);
  EXPECT_EQ(s.extraChars, "-@$?&%=");
  EXPECT_FALSE(s.useRegex);
  EXPECT_EQ(s.displayLength, 20);
  EXPECT_EQ(s.analysedLength, 0);
  EXPECT_TRUE(s.cutHttp);
  EXPECT_TRUE(s.showInContactMenu);
  EXPECT_TRUE(s.showInChatWindow);
  EXPECT_FALSE(s.submenuForSingleLink);
  EXPECT_FALSE(s.showSingleLinkName);
  EXPECT_EQ(s.regexSource, kExpression);
}

// Each column is read once with its type, whatever the order; the author
// radio is not read.
TEST_F(StartedHost, LoadReadsEachColumnOnceAndNotTheAuthorRadio) {
  // Clearing first means only this load's host calls are inspected.
  host.clearCalls();
  EXPECT_EQ(host.send(msg::kLoadSettings), 1);
  std::vector<std::pair<std::int32_t, std::int32_t>> reads;  // column, type
  for (const auto& call : host.calls()) {
    // Only GetValue calls count as reads; any other host call made during the load is skipped.
    if (call.op != emu::HostCall::Op::GetValue) continue;
    ASSERT_EQ(call.args.size(), 6u);
    EXPECT_EQ(call.args[0], 0);  // configuration table
    EXPECT_EQ(call.args[1], 0);  // row 0
    EXPECT_EQ(call.args[4], 0);  // no value offered
    EXPECT_EQ(call.args[5], 0);  // no buffer offered
    reads.emplace_back(call.args[2], call.args[3]);
  }
  // Sorting by column makes the check independent of read order. Twelve entries show that 109129,
  // the author radio, is never read, and that no column is read twice.
  std::sort(reads.begin(), reads.end());
  std::vector<std::int32_t> columns;
  std::vector<std::int32_t> types;
  for (const auto& [column, type] : reads) {
    columns.push_back(column);
    types.push_back(type);
  }
  EXPECT_EQ(columns, (std::vector<std::int32_t>{109110, 109111, 109112, 109113, 109114, 109115,
                                                109116, 109117, 109118, 109119, 109122, 109128}));
  // After the sort the three text reads come last: 109119, 109122 and the regex radio 109128.
  EXPECT_EQ(types, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST_F(StartedHost, LoadTakesAFlagAsYesOnlyForExactlyOne) {
  struct Flag {
    std::uint32_t column;
    // A pointer to member lets one loop drive all six boolean fields.
    bool LinkSettings::*field;
  };
  const Flag flags[] = {
      {109110, &LinkSettings::showInContactMenu},
      {109111, &LinkSettings::showInChatWindow},
      {109112, &LinkSettings::submenuForSingleLink},
      {109113, &LinkSettings::showSingleLinkName},
      {109117, &LinkSettings::cutHttp},
      {109118, &LinkSettings::cutWww},
  };
  const struct {
    std::int32_t stored;
    bool expected;
  } values[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {0x101, false}, {0x10001, false}};
  for (const Flag& flag : flags) {
    for (const auto& value : values) {
      SCOPED_TRACE("column " + std::to_string(flag.column) + " stored " +
                   std::to_string(value.stored));
      host.setConfigInt(flag.column, value.stored);
      // The field is first set to the opposite of the expected result, so a load that leaves it
      // untouched fails.
      host.state().settings.*flag.field = !value.expected;
      EXPECT_EQ(host.send(msg::kLoadSettings), 1);
      EXPECT_EQ(host.state().settings.*flag.field, value.expected);
    }
    // The column is left at 0 once its cases are done.
    host.setConfigInt(flag.column, 0);
  }
}

TEST_F(StartedHost, LoadTakesTheMethodFromTheFirstByteOfTheRegexRadio) {
  const struct {
    std::string stored;
    bool useRegex;
  } cases[] = {{"0", true},  {"-1", false}, {"", false},  {"01", true},
               {"00", true}, {" 0", false}, {"1", false}, {"\xB9", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("stored \"" + c.stored + "\"");
    host.setConfigText(109128, c.stored);
    // The opposite value is set first, so an untouched field fails.
    host.state().settings.useRegex = !c.useRegex;
    host.send(msg::kLoadSettings);
    EXPECT_EQ(host.state().settings.useRegex, c.useRegex);
  }
}

TEST_F(StartedHost, LoadTakesNumbersAndTextsUnchanged) {
  const std::string longText(1000, '\x9C');  // far beyond both page limits
  const std::string expression = "(a|\xEA)+\\d{2}";
  // Loading stores numbers as read, even out-of-range ones such as 123456, -7 and 0; only applying
  // the page corrects them.
  host.setConfigInt(109114, 123456);
  host.setConfigInt(109115, -7);
  host.setConfigInt(109116, 0);
  host.setConfigText(109119, longText);
  host.setConfigText(109122, expression);
  // The junk in the author radio column has no effect, since loading does not read that column.
  host.setConfigText(109129, "garbage, never read");
  EXPECT_EQ(host.send(msg::kLoadSettings), 1);
  const LinkSettings& s = host.state().settings;
  EXPECT_EQ(s.analysedLength, 123456);
  EXPECT_EQ(s.linkCount, -7);
  EXPECT_EQ(s.displayLength, 0);
  EXPECT_EQ(s.extraChars, longText);
  EXPECT_EQ(s.regexSource, expression);

  // The int32 extremes pass through unchanged, and empty texts empty both strings, the expression
  // included.
  host.setConfigInt(109114, INT32_MIN);
  host.setConfigInt(109115, INT32_MAX);
  host.setConfigText(109119, "");
  host.setConfigText(109122, "");
  host.send(msg::kLoadSettings);
  EXPECT_EQ(host.state().settings.analysedLength, INT32_MIN);
  EXPECT_EQ(host.state().settings.linkCount, INT32_MAX);
  EXPECT_EQ(host.state().settings.extraChars, "");
  EXPECT_EQ(host.state().settings.regexSource, "");
}

TEST(LoadSettingsFaults, NullTextsFromTheHostAreEmpty) {
  emu::HostEmulator scripted;  // no column registered: the reads are answered as they stand
  scripted.setConfigInt(109110, 1);
  scripted.setConfigInt(109111, 1);
  scripted.setConfigInt(109115, 3);
  // No text column is answered: every text read gets a null pointer.
  test::CurrentHostScope scope(&scripted);
  PluginState state;
  loadSettings(state.settings);
  EXPECT_EQ(state.settings.extraChars, "");
  EXPECT_EQ(state.settings.regexSource, "");
  // A null regex-radio text has no first byte '0', so regex search stays off.
  EXPECT_FALSE(state.settings.useRegex);
  EXPECT_EQ(state.settings.linkCount, 3);
  EXPECT_TRUE(state.settings.showInContactMenu);
  // cutHttp is on after construction but ends off, so an unanswered number column does not load as
  // 1.
  EXPECT_FALSE(state.settings.cutHttp);
}

TEST(LoadSettingsFaults, WithoutAHostNothingIsReadAndNothingBreaks) {
  PluginState state;  // no host reference is set
  // Registration and loading both run with no host set. Loading still changes the settings,
  // emptying extraChars and turning showInChatWindow off from their constructed values.
  registerColumns();
  loadSettings(state.settings);
  EXPECT_EQ(state.settings.extraChars, "");
  EXPECT_FALSE(state.settings.showInChatWindow);
}

// --- applying the page: reads -------------------------------------------------

// Each control is read once, whatever the order (the host answers each read
// on its own).
TEST_F(StartedHost, ApplyReadsEveryControlOnceWithTheFlag) {
  // Only the reads made by this apply are inspected.
  host.clearCalls();
  applyPage(host.state().settings);
  std::vector<emu::HostCall> reads = host.callsTo(msg::kGetActionValue);
  std::sort(reads.begin(), reads.end(), [](const emu::HostCall& a, const emu::HostCall& b) {
    // The 32-bit control id sits at offset 2 of each action record.
    return test::u32At(a.record, 2) < test::u32At(b.record, 2);
  });
  // There are twelve controls; the author radio 109129 is never read.
  const std::vector<std::uint32_t> controls = {109110, 109111, 109112, 109113, 109114, 109115,
                                               109116, 109117, 109118, 109119, 109122, 109128};
  ASSERT_EQ(reads.size(), controls.size());
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Each read is a 74-byte record with count -2 and mask 65600, which is 64 plus the 0x10000
    // bit. That is the "flag set" form, as opposed to the plain 64 of the number write-backs.
    SCOPED_TRACE("control " + std::to_string(controls[i]));
    EXPECT_EQ(reads[i].record,  // no buffer offered: text 0, text size 0
              (test::ActionInfoBytes{74, kControlBase | controls[i], kPage, -2, 0, 65600}.bytes()));
  }
}

TEST_F(StartedHost, ApplyTakesFlagsFromTheFirstByte) {
  struct Case {
    std::uint32_t column;
    std::string value;
    bool LinkSettings::*field;
    bool expected;
  };
  // Apply looks only at the first byte. For the flags, '1' turns them on ("10" included), and '0',
  // empty, a leading space, "-1" and a non-ASCII byte turn them off. For the regex radio, a first
  // byte '0' turns it on instead.
  const Case cases[] = {
      {109110, "1", &LinkSettings::showInContactMenu, true},
      {109110, "0", &LinkSettings::showInContactMenu, false},
      {109110, "10", &LinkSettings::showInContactMenu, true},
      {109110, "", &LinkSettings::showInContactMenu, false},
      {109110, " 1", &LinkSettings::showInContactMenu, false},
      {109112, "1", &LinkSettings::submenuForSingleLink, true},
      {109112, "01", &LinkSettings::submenuForSingleLink, false},
      {109113, "1", &LinkSettings::showSingleLinkName, true},
      {109113, "-1", &LinkSettings::showSingleLinkName, false},
      {109117, "0", &LinkSettings::cutHttp, false},
      {109117, "1", &LinkSettings::cutHttp, true},
      {109118, "1", &LinkSettings::cutWww, true},
      {109118, "\xB1", &LinkSettings::cutWww, false},
      {109128, "0", &LinkSettings::useRegex, true},
      {109128, "-1", &LinkSettings::useRegex, false},
      {109128, "", &LinkSettings::useRegex, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " value \"" + c.value + "\"");
    host.setControlValue(c.column, c.value);
    // Start from the opposite, so a field that apply does not touch fails the check.
    host.state().settings.*c.field = !c.expected;
    applyPage(host.state().settings);
    EXPECT_EQ(host.state().settings.*c.field, c.expected);
  }
}

// --- applying the page: the number rule ---------------------------------------

struct NumberCase {
  std::uint32_t column;
  // The text put in the control before the apply.
  std::string typed;
  // The value the setting holds after the apply.
  std::int32_t expected;
  const char* writtenBack;  // null: nothing is written
};

// Any column other than 109114 and 109115 maps to displayLength.
std::int32_t numberSetting(const LinkSettings& s, std::uint32_t column) {
  switch (column) {
    case 109114:
      return s.analysedLength;
    case 109115:
      return s.linkCount;
    default:
      return s.displayLength;
  }
}

// A typed number longer than its limit (2, 3 or 4 characters) takes the upper bound, whatever its
// value: "007" gives 10. An empty text, or one with anything but digits (signs, spaces, non-ASCII
// bytes), takes the lower bound. Otherwise the digits are parsed and clamped.
TEST(ApplyNumberRule, EachNumberIsValidatedAndCorrected) {
  // A control is written back only when its value was corrected. "07" and "0500" keep their
  // leading zeros unwritten, while "00" for the link count parses to 0, falls below 1 and is
  // rewritten as "1".
  const NumberCase cases[] = {
      // link count: at most 2 characters, 1..10
      {109115, "0", 1, "1"},
      {109115, "", 1, "1"},
      {109115, "abc", 1, "1"},
      {109115, "11", 10, "10"},
      {109115, "99", 10, "10"},
      {109115, "007", 10, "10"},
      {109115, "00", 1, "1"},
      {109115, "10", 10, nullptr},
      {109115, "1", 1, nullptr},
      {109115, "07", 7, nullptr},
      {109115, "-1", 1, "1"},
      {109115, "+5", 1, "1"},
      {109115, " 5", 1, "1"},
      {109115, "5 ", 1, "1"},
      {109115,
       "\xB3"
       "5",
       1, "1"},
      {109115, "5\xFF", 1, "1"},
      // analysed length: at most 4 characters, 0..9999
      {109114, "0", 0, nullptr},
      {109114, "0000", 0, nullptr},
      {109114, "00005", 9999, "9999"},
      {109114, "10000", 9999, "9999"},
      {109114, "9999", 9999, nullptr},
      {109114, "0500", 500, nullptr},
      {109114, "-1", 0, "0"},
      {109114, "", 0, "0"},
      {109114, "12a", 0, "0"},
      {109114, "\xEA", 0, "0"},
      {109114, "99999999999999999999", 9999, "9999"},
      // display length: at most 3 characters, 1..999
      {109116, "1000", 999, "999"},
      {109116, "999", 999, nullptr},
      {109116, "0", 1, "1"},
      {109116, "000", 1, "1"},
      {109116, "020", 20, nullptr},
      {109116, "1", 1, nullptr},
      {109116, "x", 1, "1"},
      {109116, "0001", 999, "999"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " typed \"" + c.typed + "\"");
    // A fresh host for each case keeps one case's state and written controls out of the next.
    InProcessHost host;
    ASSERT_TRUE(host.startUp());
    host.setControlValue(c.column, c.typed);
    // The clear comes after the value is placed, so only the apply's write-backs are counted.
    host.clearCalls();
    applyPage(host.state().settings);
    EXPECT_EQ(numberSetting(host.state().settings, c.column), c.expected);

    const auto writes = host.callsTo(msg::kSetActionValue);
    if (c.writtenBack == nullptr) {
      EXPECT_TRUE(writes.empty());
      // Without a write-back the control keeps exactly what was typed, leading zeros included.
      EXPECT_EQ(host.controlValue(c.column), c.typed);
    } else {
      ASSERT_EQ(writes.size(), 1u);
      const auto& record = writes[0].record;
      // A write-back record has the same 74-byte layout as the reads: id at 2, page at 6, count at
      // 10, mask at 30 and text pointer at 50. Its mask is 64, without the 0x10000 bit the reads
      // carry.
      ASSERT_EQ(record.size(), 74u);
      EXPECT_EQ(test::u32At(record, 2), kControlBase | c.column);
      EXPECT_EQ(test::u32At(record, 6), kPage);
      EXPECT_EQ(test::u32At(record, 10), 0xFFFFFFFEu);  // cnt -2
      EXPECT_EQ(test::u32At(record, 30), 64u);          // flag clear
      EXPECT_NE(test::u32At(record, 50), 0u);
      EXPECT_EQ(writes[0].text, c.writtenBack);
      EXPECT_EQ(host.controlValue(c.column), c.writtenBack);
    }
  }
}

// --- applying the page: text lengths --------------------------------------------

TEST(ApplyTextLimits, TextsAreCutAtTheirLimitWithAWriteBack) {
  // Bytes of every kind, so that a cut is seen to keep them as they are.
  auto textOf = [](std::size_t length) {
    std::string text;
    // The bytes run from 0x21 to 0xFE, since (i·37) mod 0xDE is at most 0xDD, so no zero byte ends
    // the text early. For example, i=0 gives 0x21 and i=1 gives 0x46.
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(0x21 + (i * 37) % 0xDE);
    return text;
  };
  const struct {
    std::uint32_t column;
    std::size_t length;
    std::size_t kept;
    bool writtenBack;
  } cases[] = {
      {109119, 101, 100, true},  {109119, 100, 100, false}, {109119, 0, 0, false},
      {109119, 5000, 100, true}, {109122, 301, 300, true},  {109122, 300, 300, false},
      {109122, 299, 299, false}, {109122, 4096, 300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " length " + std::to_string(c.length));
    InProcessHost host;
    ASSERT_TRUE(host.startUp());
    const std::string typed = textOf(c.length);
    host.setControlValue(c.column, typed);
    host.clearCalls();
    applyPage(host.state().settings);
    // Column 109119 feeds extraChars; the other column here, 109122, feeds regexSource.
    const std::string& taken =
        c.column == 109119 ? host.state().settings.extraChars : host.state().settings.regexSource;
    EXPECT_EQ(taken, typed.substr(0, c.kept));
    const auto writes = host.callsTo(msg::kSetActionValue);
    if (!c.writtenBack) {
      EXPECT_TRUE(writes.empty());
    } else {
      // Text write-backs carry mask 65600, unlike number write-backs, which carry 64.
      ASSERT_EQ(writes.size(), 1u);
      EXPECT_EQ(test::u32At(writes[0].record, 2), kControlBase | c.column);
      EXPECT_EQ(test::u32At(writes[0].record, 30), 65600u);  // flag set
      EXPECT_EQ(writes[0].text, typed.substr(0, c.kept));
      EXPECT_EQ(host.controlValue(c.column), typed.substr(0, c.kept));
    }
  }
}

TEST(ApplyOrder, EachCorrectionFollowsItsReadAndTheRefreshComesLast) {
  InProcessHost host;
  ASSERT_TRUE(host.startUp());
  // One contact with an open chat window gives exactly one refresh send, shown as "c31".
  host.addContact(31, "www.example.pl");
  host.openChat(31);
  // With the chat-window option on, the apply asks for the refresh.
  host.setControlValue(109111, "1");
  // Five values need correcting. "12345" is too long and becomes 9999, "x" becomes 1, "0" becomes
  // 1, and the 101- and 301-byte texts are cut to 100 and 300.
  host.setControlValue(109114, "12345");
  host.setControlValue(109115, "x");
  host.setControlValue(109116, "0");
  host.setControlValue(109119, std::string(101, 'e'));
  host.setControlValue(109122, std::string(301, 'r'));
  host.clearCalls();
  applyPage(host.state().settings);

  // Reads (r) and writes (w) of page controls, and the chat refresh (c).
  std::vector<std::string> seen;
  for (const auto& call : host.calls()) {
    if (call.messageId == msg::kGetActionValue || call.messageId == msg::kSetActionValue) {
      const std::uint32_t id = test::u32At(call.record, 2);
      // The bytes the host reads: top byte and column as literals.
      EXPECT_EQ(id & 0xFF000000u, kControlBase);
      seen.push_back((call.messageId == msg::kGetActionValue ? "r" : "w") +
                     std::to_string(id & 0x00FFFFFFu));
    } else if (call.messageId == msg::kCallAction) {
      // The contact number of a refresh is read from offset 10 of the CallAction record.
      seen.push_back("c" + std::to_string(test::u32At(call.record, 10)));
    }
  }
  // The flags are read first, with the regex radio between 109113 and 109117. Each number and text
  // is followed by its own write-back before the next read, and the refresh comes after everything
  // else.
  const std::vector<std::string> expected = {"r109110", "r109111", "r109112", "r109113", "r109128",
                                             "r109117", "r109118", "r109114", "w109114", "r109115",
                                             "w109115", "r109116", "w109116", "r109119", "w109119",
                                             "r109122", "w109122", "c31"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(host.controlValue(109114), "9999");
  EXPECT_EQ(host.controlValue(109115), "1");
  EXPECT_EQ(host.controlValue(109116), "1");
  EXPECT_EQ(host.controlValue(109119), std::string(100, 'e'));
  EXPECT_EQ(host.controlValue(109122), std::string(300, 'r'));
}

// --- applying the page: faults of the host --------------------------------------

TEST(ApplyFaults, NullControlValuesAreEmptyTexts) {
  emu::HostEmulator scripted;  // no control inserted: every GetActionValue answers a null pointer
  test::CurrentHostScope scope(&scripted);
  PluginState state;
  applyPage(state.settings);
  const LinkSettings& s = state.settings;
  EXPECT_FALSE(s.showInContactMenu);
  EXPECT_FALSE(s.submenuForSingleLink);
  EXPECT_FALSE(s.showSingleLinkName);
  EXPECT_FALSE(s.useRegex);
  EXPECT_FALSE(s.cutHttp);
  EXPECT_FALSE(s.cutWww);
  EXPECT_FALSE(s.showInChatWindow);  // was yes: it changed, so it is stored
  EXPECT_EQ(s.analysedLength, 0);
  // Empty numbers fall to their low bounds, 0, 1 and 1, and each of them is written back.
  EXPECT_EQ(s.linkCount, 1);
  EXPECT_EQ(s.displayLength, 1);
  EXPECT_EQ(s.extraChars, "");
  EXPECT_EQ(s.regexSource, "");

  // The three empty numbers are corrected to their low texts, flag clear.
  const auto writes = scripted.callsTo(msg::kSetActionValue);
  // Exactly three writes happen: empty texts are within their limits, and flags are never written
  // back.
  ASSERT_EQ(writes.size(), 3u);
  const std::uint32_t ids[] = {kControlBase | 109114, kControlBase | 109115, kControlBase | 109116};
  const char* texts[] = {"0", "1", "1"};
  for (std::size_t i = 0; i < 3; ++i) {
    const ActionInfo info = test::recordOf<ActionInfo>(writes[i].record);
    EXPECT_EQ(+info.id, ids[i]);
    // Mask 64 is the flag-clear form used by number write-backs.
    EXPECT_EQ(+info.mask, 64u);
    ASSERT_NE(+info.text, 0u);
    EXPECT_EQ(writes[i].text, texts[i]);
  }
  // The chat-window option changed from yes to no: the refresh asked for
  // the contacts (there are none).
  EXPECT_EQ(scripted.callsTo(msg::kGetContactCount).size(), 1u);
}

// --- applying the page: the chat-window refresh rule ------------------------------

TEST(ApplyRefreshRule, ChatButtonsAreRefreshedWhenTheOptionChangesOrStaysOn) {
  const struct {
    bool before;
    bool typed;
    bool after;
    std::size_t refreshes;  // CallAction sends: one per open chat window, or none
  } cases[] = {{true, false, false, 2},
               {false, true, true, 2},
               {true, true, true, 2},
               {false, false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("before ") + (c.before ? "yes" : "no") + ", typed " +
                 (c.typed ? "yes" : "no"));
    InProcessHost host;
    ASSERT_TRUE(host.startUp());
    host.addContact(11, "www.example.pl");
    // Contact 12 has no open chat window, so the refresh goes only to 11 and 13.
    host.addContact(12, "nothing here");
    host.addContact(13, "http://abc.pl/x");
    host.openChat(11);
    host.openChat(13);
    host.state().settings.showInChatWindow = c.before;
    host.setControlValue(109111, c.typed ? "1" : "0");
    host.clearCalls();
    applyPage(host.state().settings);
    EXPECT_EQ(host.state().settings.showInChatWindow, c.after);

    const auto sends = host.callsTo(msg::kCallAction);
    ASSERT_EQ(sends.size(), c.refreshes);
    const std::int32_t contacts[] = {11, 13};
    for (std::size_t i = 0; i < sends.size(); ++i) {
      // All sends are the same notification with only the contact changing, in contact order.
      EXPECT_EQ(sends[i].record, test::notifyBytes(109040, 200, contacts[i], 12));
    }
  }
}

// Both directions of the option reach the open chat window's button through the refresh.
TEST(ApplyRefreshRule, TurningTheOptionOffAndOnHidesAndShowsTheButton) {
  InProcessHost host;
  ASSERT_TRUE(host.startUp());
  host.addContact(21, "see www.example.pl");
  host.openChat(21);
  host.setControlValue(109111, "0");
  applyPage(host.state().settings);
  EXPECT_FALSE(host.readChatButton(21).shown);
  host.setControlValue(109111, "1");
  applyPage(host.state().settings);
  EXPECT_TRUE(host.readChatButton(21).shown);
}

// --- applying through the host ----------------------------------------------------

TEST(ApplyThroughTheHost, ApplyingThePageTakesTheValuesOver) {
  // Here the host drives its own page apply rather than the local applyPage helper.
  InProcessHost host;
  ASSERT_TRUE(host.startUp());
  host.setControlValue(109115, "7");
  host.setControlValue(109116, "1000");
  host.setControlValue(109118, "1");
  // The control holds the code-page bytes of the two letters, which the extra characters keep
  // unchanged.
  host.setControlValue(109119, cp1250(u8"ąę"));
  // Clicking the radio is what turns useRegex on after the apply.
  host.clickControl(109128);  // the regular-expression radio
  host.applyPage();
  const LinkSettings& s = host.state().settings;
  EXPECT_EQ(s.linkCount, 7);
  // "1000" is four characters, beyond the three allowed, so it becomes 999 and the control is
  // rewritten.
  EXPECT_EQ(s.displayLength, 999);
  EXPECT_EQ(host.controlValue(109116), "999");
  EXPECT_TRUE(s.cutWww);
  EXPECT_TRUE(s.useRegex);
  EXPECT_EQ(s.extraChars, "\xB9\xEA");
  EXPECT_EQ(host.errorCount(), 0);
}

}  // namespace
}  // namespace brisko
