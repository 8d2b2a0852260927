#include "game/persistence/config_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/file_commit.h"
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

TEST(ConfigFileTest, TextThatIsNotTheFormatIsRejectedWhole) {
  const char* cases[] = {
      "[s]\nkey=abc\n",           // bare word, not JSON
      "[s]\nkey=\n",              // no value
      "[s]\nkey='x'\n",           // not a JSON string
      "[s]\nkey=1 ; note\n",      // trailing comment is part of the value
      "[s]\nkey={\"a\":1\n",      // open object
      "[s]\njust some text\n",    // neither section nor key
      "key=1\n[s]\n",             // key before any section
      "[s]\n\"open=1\n",          // unterminated quoted key
      "[s]\n\"k\" x=1\n",         // junk between key and '='
      "[s]\nk\xff=1\n",           // invalid UTF-8 in a name
      "[\"s]\nk=1\n",             // broken quoted section
      "[s]\nk=1e400\n",           // a number no double holds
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

TEST(ConfigFileTest, SaveIsAtomicAndAFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.path() + "/f.cfg";
  ConfigFile first;
  first.set_value("s", "v", 1);
  ASSERT_EQ(first.save(path), CONFIG_OK);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  const std::string old_text = read_all(path);

  // The temporary file cannot be created: the save fails and the old file is untouched.
  std::filesystem::create_directory(path + ".tmp");
  ConfigFile second;
  second.set_value("s", "v", 2);
  std::string error;
  EXPECT_EQ(second.save(path, &error), CONFIG_CANNOT_WRITE);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read_all(path), old_text);

  std::filesystem::remove(path + ".tmp");
  EXPECT_EQ(second.save(path), CONFIG_OK);
  ConfigFile back;
  ASSERT_EQ(back.load(path), CONFIG_OK);
  EXPECT_EQ(back.get_value("s", "v"), Variant(2));

  EXPECT_EQ(second.save(dir.path() + "/missing/f.cfg", &error), CONFIG_CANNOT_WRITE);
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ConfigFileTest, ASaveOfWhatTheFileHoldsIsNotWrittenAgain) {
  TempDir dir;
  const std::string path = dir.path() + "/save.cfg";
  std::vector<std::string> told;
  set_file_commit_hook([&](const std::string& p) { told.push_back(p); });
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_ino;
  };
  // text, whether it replaces the file (a new file each time) and is told to the hook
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
    const std::size_t told_before = told.size();
    ASSERT_EQ(write_text_file_atomic(path, c.text), CONFIG_OK) << c.text;
    EXPECT_EQ(read_all(path), c.text);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << c.text;
    EXPECT_EQ(inode() != before, c.written) << c.text;
    EXPECT_EQ(told.size() - told_before, c.written ? 1u : 0u) << c.text;
    before = inode();
  }
  // Unchanged text into a folder that takes no writes still fails, as a real write would.
  std::filesystem::create_directories(path + ".tmp");
  EXPECT_EQ(write_text_file_atomic(path, "[game]\nday=2\n"), CONFIG_CANNOT_WRITE);
  std::filesystem::remove(path + ".tmp");
  set_file_commit_hook(nullptr);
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
  std::ofstream(dir.path() + "/bad.cfg") << "[s]\nk=nope\n";
  EXPECT_EQ(file.load(dir.path() + "/bad.cfg"), CONFIG_PARSE_ERROR);

  // Too large: learnt from the size, or, for something without one, by reading no further.
  std::ofstream(dir.path() + "/big.cfg") << "[s]\nk=1\n";
  std::string error;
  EXPECT_EQ(file.load(dir.path() + "/big.cfg", &error, 7), CONFIG_TOO_LARGE);
  EXPECT_EQ(error, "8 bytes, more than the 7 accepted");
  EXPECT_EQ(file.load(dir.path() + "/big.cfg", &error, 8), CONFIG_OK);
  std::string text;
  EXPECT_EQ(read_text_file("/dev/zero", text, &error, 1000), CONFIG_TOO_LARGE);
  EXPECT_EQ(error, "over 1000 bytes, more than the 1000 accepted");
}
