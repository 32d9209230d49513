// Opening and copying a link, the Shift test and the shortening of menu
// texts, against a watched system stand-in; and the stand-in itself.
#include "menu/open_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "system/native_system.h"
#include "system/system_api.h"

#if !defined(_WIN32)
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brisko {
namespace {

using Strings = std::vector<std::string>;

using Kind = NativeSystem::Call::Kind;

// Watches a stand-in: logs each call in order, refuses the next call of each
// kind in `refuse` and keeps every rule of Windows' a call broke.
struct Script : NativeSystem::Watcher {
  // The text of every call, in call order.
  Strings log;
  std::vector<unsigned> allocFlags;  // of each GlobalAlloc
  // A multiset: each entry refuses one call of its kind, so listing a kind twice refuses two such
  // calls.
  std::multiset<Kind> refuse;
  // One line for each rule a call broke; Scripted expects this to be empty at its end.
  Strings broken;

  bool begin(const NativeSystem::Call& call) override {
    log.push_back(call.text());
    const Kind k = call.kind;
    // Value is used only by Alloc, Set and KeyState; bytes only by Alloc; block only by Lock,
    // Unlock, Free and Set; link only by Shell. A set field outside these counts as broken.
    const bool usesValue = k == Kind::Alloc || k == Kind::Set || k == Kind::KeyState;
    const bool usesBlock =
        k == Kind::Lock || k == Kind::Unlock || k == Kind::Free || k == Kind::Set;
    if ((!usesValue && call.value != 0) || (k != Kind::Alloc && call.bytes != 0) ||
        (!usesBlock && call.block != nullptr) || (k != Kind::Shell && call.link != nullptr)) {
      broken.push_back(call.text() + ": a field the call does not use is set");
    }
    if (call.kind == Kind::Alloc) allocFlags.push_back(call.value);
    // Find-then-erase removes one entry, so each listed refusal is used up by a single call.
    const auto it = refuse.find(call.kind);
    if (it == refuse.end()) return false;
    refuse.erase(it);
    return true;
  }
  void misused(const NativeSystem::Call& call, const char* rule) override {
    broken.push_back(call.text() + ": " + rule);
  }
};

// A stand-in of the test's own, watched by its script and installed as the
// seam while the test runs; links are recorded, never launched. No call may
// break a rule.
struct Scripted : Script {
  // system is declared before previous, so it is already constructed when its address is installed
  // as the seam. Record mode keeps links from being launched.
  Scripted() : previous(exchangeSystemApi(&system)) {
    system.setOpenMode(NativeSystem::OpenMode::Record);
    system.setWatcher(this);
  }
  // The previous seam is restored before the members are destroyed, so system is no longer in use
  // when it goes away.
  ~Scripted() override {
    exchangeSystemApi(previous);
    EXPECT_EQ(broken, Strings{});
  }

  NativeSystem system;
  SystemApi* previous;
};

TEST(SystemSeam, ExchangeInstallsAndRestores) {
  SystemApi* original = &systemApi();
  NativeSystem other;
  SystemApi* previous = exchangeSystemApi(&other);
  EXPECT_EQ(previous, original);
  EXPECT_EQ(&systemApi(), &other);
  // Null installs the default again and hands back the one it replaced.
  EXPECT_EQ(exchangeSystemApi(nullptr), &other) << "null restores the default";
  EXPECT_NE(&systemApi(), &other);
  exchangeSystemApi(previous);
  EXPECT_EQ(&systemApi(), original);
}

TEST(CopyLink, PutsTheTextAndItsZeroOnTheClipboard) {
  const std::string links[] = {"http://www.Example.pl/A?b=c&d=%20", "http://x.y",
                               std::string("http://\xB1\xEA\x9C.pl")};
  for (const std::string& link : links) {
    SCOPED_TRACE(link);
    Scripted s;
    copyLink(link);
    // The zero terminator adds one byte to the block.
    const std::string size = std::to_string(link.size() + 1);
    // The log shows the flags in decimal: 8258 is 0x2042. The block is filled while locked and
    // unlocked before the clipboard is opened, and format 1 is requested.
    EXPECT_EQ(s.log,
              (Strings{"alloc 8258 " + size, "lock", "unlock", "open", "empty", "set 1", "close"}));
    EXPECT_EQ(s.allocFlags, std::vector<unsigned>{0x2042u})
        << "one block, moveable, zeroed, shared";
    std::vector<char> want(link.begin(), link.end());
    want.push_back('\0');
    EXPECT_EQ(s.system.clipboardBytes(), want);
    EXPECT_EQ(s.system.clipboardFormat(), 1u);
    EXPECT_EQ(s.system.liveBlocks(), 0) << "the clipboard owns the block";
    EXPECT_FALSE(s.system.clipboardOpen());
    EXPECT_TRUE(s.system.openedLinks().empty());
  }
}

TEST(CopyLink, EveryFailureLeavesNoBlockAndTheClipboardClosed) {
  struct Case {
    const char* name;
    Kind refused;
    Strings log;
  } cases[] = {
      {"allocation fails", Kind::Alloc, {"alloc 8258 11"}},
      {"lock fails", Kind::Lock, {"alloc 8258 11", "lock", "free"}},
      {"clipboard cannot be opened",
       Kind::Open,
       {"alloc 8258 11", "lock", "unlock", "open", "free"}},
      {"clipboard refuses the data",
       Kind::Set,
       {"alloc 8258 11", "lock", "unlock", "open", "empty", "set 1", "free", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scripted s;
    s.refuse = {c.refused};
    copyLink("http://a.b");
    EXPECT_EQ(s.log, c.log);
    EXPECT_EQ(s.system.liveBlocks(), 0);
    EXPECT_FALSE(s.system.clipboardOpen());
    EXPECT_TRUE(s.system.clipboardBytes().empty());
  }
}

TEST(CopyLink, AnEmptyLinkCopiesTheZeroByteAlone) {
  Scripted s;
  copyLink("");
  // An empty link still allocates one byte for the terminator.
  EXPECT_EQ(s.log.front(), "alloc 8258 1");
  EXPECT_EQ(s.system.clipboardBytes(), std::vector<char>{'\0'});
}

TEST(NativeSystemWatch, HearsOfEveryBrokenRuleAndRefusesOnlyWhatCanFail) {
  Scripted s;
  NativeSystem& system = s.system;
  // The calls below break the rules on purpose, one after another. The expected messages name each
  // broken rule in call order.
  SystemApi::Handle block = system.globalAlloc(kGmemMoveable, 2);
  SystemApi::Handle other = system.globalAlloc(kGmemMoveable, 2);
  system.globalUnlock(block);
  ASSERT_NE(system.globalLock(block), nullptr);
  system.emptyClipboard();
  system.closeClipboard();
  ASSERT_TRUE(system.openClipboard());
  EXPECT_FALSE(system.openClipboard()) << "still open";
  EXPECT_TRUE(system.setClipboardData(kCfText, block)) << "taken over, though locked";
  system.globalFree(block);
  // Freeing, closing and opening do not honour refusals; their entries are consumed all the same.
  s.refuse = {Kind::Free, Kind::Close, Kind::Shell};
  system.globalFree(other);
  system.closeClipboard();
  // A null link is recorded as an empty string.
  system.shellOpen(nullptr);
  EXPECT_EQ(system.liveBlocks(), 0) << "freeing cannot be refused";
  EXPECT_FALSE(system.clipboardOpen()) << "closing cannot be refused";
  EXPECT_EQ(system.openedLinks(), Strings{""}) << "opening cannot be refused";
  EXPECT_TRUE(s.refuse.empty());
  EXPECT_EQ(s.broken, (Strings{"unlock: GlobalUnlock of a locked block",
                               "empty: EmptyClipboard on an open clipboard",
                               "close: CloseClipboard after OpenClipboard",
                               "open: the clipboard is not opened twice",
                               "set 1: the block is unlocked when handed over",
                               "free: a handle the system gave and that is still live",
                               "shell (null): a link to open"}));
  s.broken.clear();  // all of them were meant
}

TEST(OpenLink, OpensTheLinkAsItStands) {
  Scripted s;
  const std::string link = "http://www.Example.pl/a b\"c&d";
  openLink(link);
  EXPECT_EQ(s.system.openedLinks(), Strings{link});
  EXPECT_EQ(s.log, Strings{"shell " + link}) << "opening touches no memory and no clipboard";
}

// Only the 0x80 bit decides: 0x8000 or 0x0001 alone leaves Shift up, and any state with 0x80
// counts as down.
TEST(IsShiftDown, OnlyBit0x80OfTheKeyStateCounts) {
  struct Case {
    std::uint16_t state;
    bool down;
  } cases[] = {
      {0x0000, false}, {0x0001, false}, {0x0080, true},  {0x0081, true},  {0xFF80, true},
      {0xFF81, true},  {0x8000, false}, {0x8001, false}, {0x7F7F, false}, {0x00FF, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Scripted s;
    s.system.setShiftState(static_cast<short>(c.state));
    EXPECT_EQ(isShiftDown(), c.down);
    // The log records the key asked for as 16.
    EXPECT_EQ(s.log, Strings{"key 16"}) << "Shift is asked for, and nothing else";
  }
  EXPECT_EQ(NativeSystem().getKeyState(kVkShift), 0) << "a fresh stand-in has Shift up";
}

// A length of 0 or below leaves the text as it is, and so does a text that fits. A longer text
// keeps length-1 bytes and ends with the 0x85 byte. For example, 14 characters at length 13 keep
// 12 and add the ellipsis, and length 1 leaves the ellipsis alone.
TEST(ShortenForMenu, KeepsShortTextsAndEndsLongOnesWithTheEllipsis) {
  const std::string ell(1, '\x85');
  struct Case {
    std::string text;
    std::int32_t length;
    std::string shown;
  } cases[] = {
      {"www.example.pl", 0, "www.example.pl"},
      {"www.example.pl", -1, "www.example.pl"},
      {"www.example.pl", -2147483647 - 1, "www.example.pl"},
      {"www.example.pl", 14, "www.example.pl"},
      {"www.example.pl", 15, "www.example.pl"},
      {"www.example.pl", 13, "www.example." + ell},
      {"www.example.pl", 2, "w" + ell},
      {"www.example.pl", 1, ell},
      {"", 1, ""},
      {"ab", 1, ell},
      {"\xB1\xEA\x9C\xE6", 3, "\xB1\xEA" + ell},
      {std::string(1000, 'a'), 999, std::string(998, 'a') + ell},
      {"www.example.pl", 2147483647, "www.example.pl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20) + " / " + std::to_string(c.length));
    const std::string shown = shortenForMenu(c.text, c.length);
    EXPECT_EQ(shown, c.shown);
    // A positive length caps the shown size, the ellipsis included.
    if (c.length > 0) {
      EXPECT_LE(shown.size(), static_cast<std::size_t>(c.length));
    }
  }
  EXPECT_EQ(kMenuEllipsis, '\x85');
}

#if !defined(_WIN32)
// The native stand-in that the emulator and the native module share.
class NativeSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = exchangeSystemApi(nullptr);
    system().setOpenMode(NativeSystem::OpenMode::Record);
    system().clearOpenedLinks();
    system().clearClipboard();
    system().setShiftDown(false);
    blocksBefore_ = system().liveBlocks();
  }
  void TearDown() override {
    system().setWatcher(nullptr);
    system().setShiftDown(false);
    system().clearClipboard();
    system().clearOpenedLinks();
    exchangeSystemApi(previous_);
  }
  // The one instance that the emulator, the native module and these tests share.
  NativeSystem& system() { return nativeSystem(); }
  int blocksBefore_ = 0;

 private:
  SystemApi* previous_ = nullptr;
};

TEST_F(NativeSystemTest, IsTheDefaultSeam) { EXPECT_EQ(&systemApi(), &nativeSystem()); }

TEST_F(NativeSystemTest, CopyingStoresTheBlockAsCfText) {
  copyLink("http://www.Abc.pl");
  const std::string want = "http://www.Abc.pl";
  std::vector<char> bytes(want.begin(), want.end());
  bytes.push_back('\0');
  EXPECT_EQ(system().clipboardBytes(), bytes);
  EXPECT_EQ(system().clipboardFormat(), 1u);
  EXPECT_FALSE(system().clipboardOpen());
  EXPECT_EQ(system().liveBlocks(), blocksBefore_) << "the clipboard owns the block";
  EXPECT_TRUE(system().openedLinks().empty());

  // A second copy replaces the first.
  copyLink("http://b.pl");
  EXPECT_EQ(system().clipboardBytes(),
            (std::vector<char>{'h', 't', 't', 'p', ':', '/', '/', 'b', '.', 'p', 'l', '\0'}));
}

TEST_F(NativeSystemTest, InjectedFailuresLeakNothing) {
  copyLink("http://old.pl");
  const std::vector<char> old = system().clipboardBytes();
  Script script;
  system().setWatcher(&script);
  struct Case {
    const char* name;
    Kind refused;
  } cases[] = {
      {"allocation", Kind::Alloc},
      {"locking", Kind::Lock},
      {"opening", Kind::Open},
      {"setting", Kind::Set},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case refuses one kind once; the retry afterwards shows that the refusal is used up.
    script.refuse = {c.refused};
    copyLink("http://new.pl");
    EXPECT_EQ(system().liveBlocks(), blocksBefore_);
    EXPECT_FALSE(system().clipboardOpen());
    // The refusal is used up: the next copy succeeds.
    copyLink("http://again.pl");
    EXPECT_EQ(system().clipboardBytes().size(), std::string("http://again.pl").size() + 1);
  }
  // Before the failures the old text was there; a failed open leaves it.
  copyLink("http://old.pl");
  script.refuse = {Kind::Open};
  // A refused open stops the copy before EmptyClipboard, so the earlier text stays on the
  // clipboard.
  copyLink("http://new.pl");
  EXPECT_EQ(system().clipboardBytes(), old);
  EXPECT_EQ(script.broken, Strings{});
}

TEST_F(NativeSystemTest, ShiftAndOpeningAreRecorded) {
  EXPECT_FALSE(isShiftDown());
  system().setShiftDown(true);
  EXPECT_TRUE(isShiftDown());
  EXPECT_EQ(system().getKeyState(0x11), 0) << "only Shift is held";
  system().setShiftDown(false);
  EXPECT_FALSE(isShiftDown());

  openLink("http://a.pl/x y");
  openLink("http://b.pl");
  EXPECT_EQ(system().openedLinks(), (Strings{"http://a.pl/x y", "http://b.pl"}));
  system().clearOpenedLinks();
  EXPECT_TRUE(system().openedLinks().empty());
}

TEST_F(NativeSystemTest, BlocksFollowTheGlobalMemoryRules) {
  SystemApi::Handle zeroed = system().globalAlloc(kGmemMoveable | kGmemZeroInit, 4);
  SystemApi::Handle raw = system().globalAlloc(kGmemMoveable, 4);
  ASSERT_NE(zeroed, nullptr);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(system().liveBlocks(), blocksBefore_ + 2);
  const char* z = static_cast<const char*>(system().globalLock(zeroed));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(std::string(z, 4), std::string(4, '\0'));
  system().globalUnlock(zeroed);
  const char* r = static_cast<const char*>(system().globalLock(raw));
  ASSERT_NE(r, nullptr);
  EXPECT_NE(std::string(r, 4), std::string(4, '\0')) << "not zeroed unless asked";
  system().globalUnlock(raw);
  // Setting data needs an open clipboard; the block stays the caller's to free.
  EXPECT_FALSE(system().setClipboardData(kCfText, zeroed)) << "the clipboard is not open";
  system().globalFree(zeroed);
  system().globalFree(raw);
  EXPECT_EQ(system().liveBlocks(), blocksBefore_);
  EXPECT_EQ(system().globalLock(raw), nullptr) << "a freed block cannot be locked";
}

// The processes this one started and has not waited for: pid and state
// ('Z' once they have ended).
std::map<pid_t, char> children() {
  // The state and parent pid are read after the last ')' of /proc/<pid>/stat, because the command
  // name in parentheses may itself hold spaces or ')'.
  std::map<pid_t, char> found;
  DIR* proc = opendir("/proc");
  // Without /proc, no children are reported.
  if (proc == nullptr) return found;
  while (const dirent* entry = readdir(proc)) {
    std::ifstream in(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    // Directory entries without a readable stat line, or without a ')', are skipped.
    if (!std::getline(in, line) || line.rfind(')') == std::string::npos) continue;
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    if (rest >> state >> parent && parent == getpid()) found[std::atoi(entry->d_name)] = state;
  }
  closedir(proc);
  return found;
}

// Waits up to 20 seconds for `done`.
template <typename Done>
bool eventually(Done done) {
  // 2000 waits of 10 ms make 20 seconds. done is checked once more after the loop, so a success at
  // the last moment counts.
  for (int i = 0; i < 2000 && !done(); ++i) usleep(10000);
  return done();
}

// A stand-in opener first on PATH while it lives: a script that writes its
// argument as a line of the file "opened" and ends once the file "go" is
// there (or after 20 seconds). At its end every opener is let go, PATH is as
// before and the folder is gone.
class StandInOpener {
 public:
  // PATH is saved before it is changed, so the destructor can restore it. If mkdtemp fails, dir_
  // stays empty and ready() reports false.
  StandInOpener() : path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
    char folder[] = "/tmp/brisko-opener-XXXXXX";
    if (mkdtemp(folder) == nullptr) return;
    dir_ = folder;
    // The script appends its first argument to "opened", then polls every 0.01 s for "go", giving
    // up after 2000 polls.
    std::ofstream(dir_ + "/xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << dir_ << "/opened'\n"
        << "i=0; while [ ! -e '" << dir_ << "/go' ] && [ $i -lt 2000 ]; do\n"
        << "  sleep 0.01; i=$((i + 1)); done\n";
    chmod((dir_ + "/xdg-open").c_str(), 0755);
    setenv("PATH", (dir_ + ":" + path_).c_str(), 1);
  }
  ~StandInOpener() {
    // Letting the openers go first lets running scripts end before their folder is removed.
    letGo();
    setenv("PATH", path_.c_str(), 1);
    for (const char* name : {"/xdg-open", "/opened", "/go"}) std::remove((dir_ + name).c_str());
    rmdir(dir_.c_str());
  }
  bool ready() const { return !dir_.empty(); }
  // Creating "go" releases every opener that is waiting.
  void letGo() const { std::ofstream(dir_ + "/go").put('1'); }
  // The arguments the openers were given, sorted.
  Strings opened() const {
    // Lines are appended by separate processes in whatever order they run, so they are sorted.
    std::ifstream in(dir_ + "/opened");
    Strings lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

 private:
  std::string path_;
  std::string dir_;
};

// Launch mode starts the opener found on PATH, with the link as its single
// argument, and waits for it at a later launch once it has ended; Record mode
// starts nothing.
TEST(NativeSystemLaunch, StartsTheOpenerAndReapsItWhileRecordStartsNothing) {
  const StandInOpener opener;
  ASSERT_TRUE(opener.ready());
  NativeSystem system;
  // The snapshot excludes children that existed before this test.
  const std::map<pid_t, char> before = children();
  system.setOpenMode(NativeSystem::OpenMode::Record);
  system.shellOpen("http://record.pl");
  EXPECT_EQ(children().size(), before.size()) << "Record starts nothing";
  system.setOpenMode(NativeSystem::OpenMode::Launch);
  system.shellOpen("http://a.pl/x y");
  system.shellOpen("http://b.pl");
  std::map<pid_t, char> launched = children();
  for (const auto& old : before) launched.erase(old.first);
  // Both openers are still running, waiting for "go", so two new children are seen.
  EXPECT_EQ(launched.size(), 2u);
  opener.letGo();
  // Once released, the openers end and stay as zombies ('Z') until something waits for them.
  EXPECT_TRUE(eventually([&] {
    const std::map<pid_t, char> now = children();
    return std::all_of(launched.begin(), launched.end(), [&](const auto& child) {
      return now.count(child.first) == 0 || now.at(child.first) == 'Z';
    });
  }));
  // This launch also waits for the two ended openers, which is the reaping under test.
  system.shellOpen("http://c.pl");
  const std::map<pid_t, char> after = children();
  for (const auto& child : launched) EXPECT_EQ(after.count(child.first), 0u) << "reaped";
  EXPECT_TRUE(eventually([&] { return opener.opened().size() >= 3; }));
  EXPECT_EQ(opener.opened(), (Strings{"http://a.pl/x y", "http://b.pl", "http://c.pl"}));
  // Both modes record the link, so the Record-mode link comes first.
  EXPECT_EQ(system.openedLinks(),
            (Strings{"http://record.pl", "http://a.pl/x y", "http://b.pl", "http://c.pl"}));
  // Any opener still not waited for, such as the one for c.pl, is waited for here.
  for (const auto& child : after) {
    if (before.count(child.first) == 0) waitpid(child.first, nullptr, 0);
  }
}
#endif

}  // namespace
}  // namespace brisko
