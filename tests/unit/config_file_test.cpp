#include "game/persistence/config_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "support/test_values.h"

using namespace sv;
using sv::test::read_all;

namespace {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/sillvane_config_test_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

TEST(ConfigFileTest, ValuesKeepTheirTypesThroughTheText) {
  struct Case {
    Variant value;
    const char* text;
  };
  const Case cases[] = {
      {Variant(3), "3"},
      {Variant(-17), "-17"},
      {Variant(int64_t{4294967295}), "4294967295"},
      {Variant(1.0), "1.0"},
      {Variant(0.25), "0.25"},
      {Variant(-0.0), "-0.0"},
      {Variant(1e22), "1.0e+22"},
      {Variant(true), "true"},
      {Variant(false), "false"},
      {Variant("a \"quoted\"\nline"), "\"a \\\"quoted\\\"\\nline\""},
      {Variant("Ağaç"), "\"Ağaç\""},
      {Variant(VariantArray{1, 2.0, "x"}), "[1,2.0,\"x\"]"},
      {Variant(VariantDict{{"2026-07-14", 1}, {"b", VariantDict{{"c", 0.5}}}}),
       "{\"2026-07-14\":1,\"b\":{\"c\":0.5}}"},
  };
  for (const Case& c : cases) {
    ConfigFile file;
    file.set_value("s", "k", c.value);
    const std::string text = file.to_text();
    EXPECT_EQ(text, std::string("[s]\nk=") + c.text + "\n");
    ConfigFile back;
    ASSERT_TRUE(back.parse(text)) << text;
    Variant read = back.get_value("s", "k");
    EXPECT_EQ(read.type(), c.value.type()) << text;
    EXPECT_EQ(read, c.value) << text;
  }
}

TEST(ConfigFileTest, HandEditedTextIsAccepted) {
  const std::string text =
      "\xEF\xBB\xBF; a comment\r\n"
      "\r\n"
      "[game]\r\n"
      "  # indented comment\r\n"
      "year_seed = 7\r\n"
      "\tupdated_at=\t12.5  \r\n"
      "[settings]\n"
      "language =\"en\"\n"
      "[game]\n"
      "year_seed=8\n"
      "gone=null\n";
  ConfigFile file;
  std::string error;
  ASSERT_TRUE(file.parse(text, &error)) << error;
  EXPECT_EQ(file.get_value("game", "year_seed"), Variant(8));  // the later line wins
  EXPECT_EQ(file.get_value("game", "updated_at"), Variant(12.5));
  EXPECT_EQ(file.get_value("settings", "language"), Variant("en"));
  EXPECT_FALSE(file.has_section_key("game", "gone"));
}

TEST(ConfigFileTest, TextWhoseStructureIsBrokenIsRejectedWhole) {
  const char* cases[] = {
      "[s]\njust some text\n",    // neither section nor key
      "key=1\n[s]\n",             // key before any section
      "[s]\n\"open=1\n",          // unterminated quoted key
      "[s]\n\"k\" x=1\n",         // junk between key and '='
      "[s]\nk\xff=1\n",           // invalid UTF-8 in a name
      "[\"s]\nk=1\n",             // broken quoted section
  };
  for (const char* text : cases) {
    ConfigFile file;
    file.set_value("old", "kept", 1);
    std::string error;
    EXPECT_FALSE(file.parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(file.get_value("old", "kept"), Variant(1)) << "contents changed by: " << text;
  }
}

TEST(ConfigFileTest, AValueThatCannotBeReadCostsOnlyItsKey) {
  const char* values[] = {
      "abc",        // bare word, not JSON
      "",           // no value
      "'x'",        // not a JSON string
      "1 ; note",   // trailing comment is part of the value
      "{\"a\":1",   // open object
      "1e400",      // a number no double holds
  };
  for (const char* value : values) {
    const std::string text = std::string("[s]\nbefore=1\nkey=") + value + "\nafter=\"x\"\n[t]\nk=2\n";
    ConfigFile file;
    std::string error;
    ASSERT_TRUE(file.parse(text, &error)) << value << ": " << error;
    EXPECT_FALSE(file.has_section_key("s", "key")) << value;
    EXPECT_EQ(file.get_value("s", "before"), Variant(1)) << value;
    EXPECT_EQ(file.get_value("s", "after"), Variant("x")) << value;
    EXPECT_EQ(file.get_value("t", "k"), Variant(2)) << value;
    ASSERT_EQ(file.unreadable_values().size(), 1u) << value;
    EXPECT_EQ(file.unreadable_values()[0].section, "s");
    EXPECT_EQ(file.unreadable_values()[0].key, "key");
    EXPECT_EQ(file.unreadable_values()[0].line, 3u);
    EXPECT_TRUE(file.is_unreadable_value("s", "key"));
  }
  // A later good value of the same key wins; a later parse forgets the list.
  ConfigFile file;
  ASSERT_TRUE(file.parse("[s]\nkey=nope\nkey=3\n"));
  EXPECT_EQ(file.get_value("s", "key"), Variant(3));
  ASSERT_TRUE(file.parse("[s]\nkey=3\n"));
  EXPECT_TRUE(file.unreadable_values().empty());
}

TEST(ConfigFileTest, AnyNameRoundTrips) {
  ConfigFile file;
  const std::string odd_keys[] = {"a=b", " padded ", ";not a comment", "#nor this", "", "line\nbreak",
                                  "[x]", "quote\"d", "ключ"};
  for (const std::string& key : odd_keys) file.set_value("odd ] section", key, key);
  file.set_value("", "plain", 1);
  file.set_value("plain", "snake_case.key-1", 2);
  const std::string text = file.to_text();
  ConfigFile back;
  std::string error;
  ASSERT_TRUE(back.parse(text, &error)) << error << "\n" << text;
  EXPECT_EQ(back, file);
  EXPECT_NE(text.find("\nsnake_case.key-1=2\n"), std::string::npos) << "plain names stay bare";
}

TEST(ConfigFileTest, WritesInAStableOrder) {
  ConfigFile file;
  file.set_section_order({"save", "game"});
  file.set_value("zeta", "b", 1);
  file.set_value("game", "z", 1);
  file.set_value("game", "a", 2);
  file.set_value("alpha", "k", 3);
  file.set_value("save", "schema_version", 8);
  EXPECT_EQ(file.to_text(),
            "[save]\nschema_version=8\n\n[game]\na=2\nz=1\n\n[alpha]\nk=3\n\n[zeta]\nb=1\n");
}

// Names in the folder other than the file itself: what a write left behind.
std::vector<std::string> leftovers(const std::string& folder, const std::string& keep) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != keep) out.push_back(entry.path().filename().string());
  }
  return out;
}

TEST(ConfigFileTest, SaveIsAtomicAndAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.path() + "/f.cfg";
  ConfigFile first;
  first.set_value("s", "v", 1);
  ASSERT_EQ(first.save(path), CONFIG_OK);
  EXPECT_TRUE(leftovers(dir.path(), "f.cfg").empty());
  ConfigFile back;
  ASSERT_EQ(back.load(path), CONFIG_OK);
  EXPECT_EQ(back.get_value("s", "v"), Variant(1));

  // The rename cannot replace a folder: the write fails and leaves no temporary file behind.
  const std::string folder_path = dir.path() + "/folder.cfg";
  std::filesystem::create_directories(folder_path + "/inside");
  std::string error;
  EXPECT_EQ(first.save(folder_path, &error), CONFIG_CANNOT_WRITE);
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(folder_path);
  EXPECT_TRUE(leftovers(dir.path(), "f.cfg").empty());

  EXPECT_EQ(first.save(dir.path() + "/missing/f.cfg", &error), CONFIG_CANNOT_WRITE);
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ConfigFileTest, ASaveOfWhatTheFileHoldsIsNotWrittenAgainButAFullDiskStillShows) {
  TempDir dir;
  const std::string path = dir.path() + "/save.cfg";
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  // text, whether it replaces the file (a new file each time)
  struct Case {
    const char* text;
    bool written;
  };
  const Case cases[] = {
      {"[game]\nday=1\n", true},
      {"[game]\nday=1\n", false},
      {"[game]\nday=2\n", true},        // same size, other bytes
      {"[game]\nday=2\nx=1\n", true},  // the old text is a prefix
      {"[game]\nday=2\n", true},        // the new text is a prefix
  };
  ino_t before = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(write_text_file_atomic(path, c.text), FILE_OK) << c.text;
    EXPECT_EQ(read_all(path), c.text);
    EXPECT_TRUE(leftovers(dir.path(), "save.cfg").empty()) << c.text;
    EXPECT_EQ(inode() != before, c.written) << c.text;
    before = inode();
  }
  // The same text onto a full disk fails as a real write would, and leaves the file as it was.
  {
    test::FullDisk full(4);
    EXPECT_EQ(write_text_file_atomic(path, "[game]\nday=2\n"), FILE_CANNOT_WRITE);
  }
  EXPECT_EQ(read_all(path), "[game]\nday=2\n");
  EXPECT_TRUE(leftovers(dir.path(), "save.cfg").empty());
}

TEST(ConfigFileTest, PlantedLinksAreNeverFollowedAndALinkedSaveStaysLinked) {
  TempDir dir;
  const std::string path = dir.path() + "/f.cfg";
  const std::string victim = dir.path() + "/victim";
  std::ofstream(victim) << "precious";
  // A link where older builds put their temporary file, planted while the game runs.
  std::filesystem::create_symlink(victim, path + ".tmp");
  ConfigFile file;
  file.set_value("s", "v", 1);
  ASSERT_EQ(file.save(path), CONFIG_OK);
  EXPECT_EQ(read_all(victim), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(path));

  // A save that is a link (into a sync folder): the link stays, its target takes the text.
  const std::string synced = dir.path() + "/sync/f.cfg";
  std::filesystem::create_directory(dir.path() + "/sync");
  std::ofstream(synced) << "[s]\nv=0\n";
  const std::string linked = dir.path() + "/linked.cfg";
  std::filesystem::create_symlink("sync/f.cfg", linked);  // relative, as people make them
  ASSERT_EQ(file.save(linked), CONFIG_OK);
  EXPECT_TRUE(std::filesystem::is_symlink(linked));
  ConfigFile back;
  ASSERT_EQ(back.load(synced), CONFIG_OK);
  EXPECT_EQ(back.get_value("s", "v"), Variant(1));
  EXPECT_TRUE(leftovers(dir.path() + "/sync", "f.cfg").empty()) << "the temporary file went beside the target";

  // A link to a target that is not there (a folder not mounted yet) is not a missing file.
  const std::string dangling = dir.path() + "/dangling.cfg";
  std::filesystem::create_symlink(dir.path() + "/unmounted/f.cfg", dangling);
  EXPECT_EQ(back.load(dangling), CONFIG_CANNOT_READ);
}

TEST(ConfigFileTest, OnlyWhatInterruptedWritesLeftIsCleared) {
  TempDir dir;
  const std::string path = dir.path() + "/f.cfg";
  std::ofstream(path) << "[s]\nv=1\n";
  for (const char* name : {"f.cfg.tmp", "f.cfg.tmp-abcdef0123", "f.cfg.tmp-zzzzzzzzzz"}) std::ofstream(dir.path() + "/" + name) << "x";
  std::filesystem::create_symlink(dir.path() + "/elsewhere", dir.path() + "/f.cfg.tmp-0000000000");
  for (const char* name : {"f.cfg.tmp-short", "f.cfg.tmp-ABCDEFGHIJ", "f.cfg.corrupt-20260101-000000", "g.cfg.tmp"})
    std::ofstream(dir.path() + "/" + name) << "x";
  std::filesystem::create_directory(dir.path() + "/f.cfg.tmp-aaaaaaaaaa");
  EXPECT_EQ(remove_stale_temporary_files(path), 4);
  std::vector<std::string> kept = leftovers(dir.path(), "f.cfg");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"f.cfg.corrupt-20260101-000000", "f.cfg.tmp-ABCDEFGHIJ",
                                            "f.cfg.tmp-aaaaaaaaaa", "f.cfg.tmp-short", "g.cfg.tmp"}));
}

TEST(ConfigFileTest, SavesRacingForTheSameFileNeverMixTheirTexts) {
  TempDir dir;
  const std::string path = dir.path() + "/f.cfg";
  // Two writers with texts of different lengths, as two copies of the game saving at once.
  const std::string texts[2] = {"[s]\nv=" + std::string(20000, '1') + "\n",
                                "[s]\nv=" + std::string(3000, '2') + "\n"};
  std::atomic<int> mixed{0};
  auto writer = [&](int which) {
    for (int i = 0; i < 150; ++i) {
      write_text_file_atomic(path, texts[which]);
      const std::string seen = read_all(path);
      if (seen != texts[0] && seen != texts[1]) ++mixed;
    }
  };
  std::vector<std::thread> threads;
  for (int w : {0, 1, 0, 1}) threads.emplace_back(writer, w);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(mixed.load(), 0);
}

TEST(ConfigFileTest, LoadReportsWhatWentWrong) {
  TempDir dir;
  ConfigFile file;
  EXPECT_EQ(file.load(dir.path() + "/none.cfg"), CONFIG_NOT_FOUND);
  EXPECT_EQ(file.load(dir.path()), CONFIG_CANNOT_READ);  // a directory
  std::ofstream(dir.path() + "/bad.cfg") << "[s]\nno value here\n";
  EXPECT_EQ(file.load(dir.path() + "/bad.cfg"), CONFIG_PARSE_ERROR);

  // Too large: learnt from the size, or, for something without one, by reading no further.
  std::ofstream(dir.path() + "/big.cfg") << "[s]\nk=1\n";
  std::string error;
  EXPECT_EQ(file.load(dir.path() + "/big.cfg", &error, 7), CONFIG_TOO_LARGE);
  EXPECT_EQ(error, "8 bytes, more than the 7 accepted");
  EXPECT_EQ(file.load(dir.path() + "/big.cfg", &error, 8), CONFIG_OK);
  std::string text;
  EXPECT_EQ(read_text_file("/dev/zero", text, &error, 1000), FILE_TOO_LARGE);
  EXPECT_EQ(error, "over 1000 bytes, more than the 1000 accepted");
}
