/*
 * Checks how the save file is created, read, repaired, migrated, merged with a cloud copy and
 * written back. A load parses the text, gives a file without the fresh-start mark a new plant,
 * migrates old records and fills in missing keys; by default it then writes the result to disk.
 * Getters convert stored values to the type expected for their key and fall back to a default.
 * Tests therefore often open the file with a second service and persisting switched off, to see
 * what really reached the disk. Time comes from a fake clock, and each test has its own directory
 * and a set time zone.
 */
#include "game/persistence/save_service.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/system_info.h"
#include "engine/core/text_hash.h"
#include "game/calendar/date_service.h"
#include "game/plant/plant_state.h"
#include "support/test_values.h"

using namespace sv;
using sv::test::as_page_numbers;
using sv::test::read_all;
using sv::test::write_all;

namespace {

// The dates expected below follow from this instant, as does the "20260714-120000" in the names of
// files kept aside.
constexpr int64_t kNoonJuly14 = 1784030400;  // 2026-07-14 12:00:00 UTC

// The time zone and the log sink belong to the whole process, so what SetUp changes TearDown has
// to undo, or later tests would run in the wrong zone or log into a destroyed fixture.
class SaveServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/sillvane_save_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/sillvane_save.cfg";
    // Services read this clock for as long as they live: a test that advances it changes the time
    // of their next save. It therefore has to outlive each service built on it.
    clock_ = std::make_shared<FakeClock>(kNoonJuly14);
    set_tz("UTC0");
    set_log_sink([this](LogLevel, const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    // Goes first, because the sink still points at this fixture.
    set_log_sink(nullptr);
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // not there before is removed rather than set to empty text.
    if (had_tz_) {
      setenv("TZ", old_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    std::filesystem::remove_all(dir_);
  }

  void set_tz(const char* tz) {
    // Only the first call records the old value. A later call in the same test would otherwise
    // record the zone set by the test itself, and TearDown would restore that.
    if (!tz_saved_) {
      const char* old = std::getenv("TZ");
      had_tz_ = old != nullptr;
      if (had_tz_) old_tz_ = old;
      tz_saved_ = true;
    }
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; changing the variable alone is not enough for all of its
    // time functions.
    tzset();
  }

  // A service loaded from the given file text, without touching the disk.
  SaveService loaded_from(const std::string& text, const std::string& today = "2026-07-14") {
    SaveService s(*clock_);
    // The path is passed although nothing is read from it, so a later save() or merge on this
    // service writes there. An empty today makes the service take the date from the clock.
    s.load_game_from_text(text, path_, /*persist_defaults=*/false, today);
    return s;
  }

  std::vector<std::string> files_in_dir() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename());
    // Directory order is unspecified, so the names are sorted before tests compare them with a
    // fixed list.
    std::sort(out.begin(), out.end());
    return out;
  }

  int count_log(const std::string& text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const std::string& line : log_) n += line.find(text) != std::string::npos;
    return n;
  }

  std::string dir_;
  std::string path_;
  std::shared_ptr<FakeClock> clock_;
  std::vector<std::string> log_;
  bool tz_saved_ = false;
  // Tells "TZ was unset" from "TZ was set to empty text", which old_tz_ alone could not.
  bool had_tz_ = false;
  std::string old_tz_;
};

TEST_F(SaveServiceTest, NewInstallWritesACompleteFreshSave) {
  SaveService service(*clock_);
  // The answer describes the file that was looked for, not a failure: the same call has written a
  // new save by the time it returns.
  EXPECT_EQ(service.load_game(path_), CONFIG_NOT_FOUND);
  ASSERT_TRUE(std::filesystem::exists(path_));
  EXPECT_EQ(count_log("WARNING"), 0) << "a missing file is not worth a warning";

  SaveService back(*clock_);
  // Loading without persisting leaves the file as the first service wrote it.
  ASSERT_EQ(back.load_game(path_, false), CONFIG_OK);
  const ConfigFile& file = back.config();
  EXPECT_EQ(file.get_value("save", "schema_version"), Variant(8));
  EXPECT_EQ(file.get_value("game", "start_state_version"), Variant(1));
  EXPECT_EQ(file.get_value("game", "start_unix_time"), Variant(kNoonJuly14));
  EXPECT_EQ(back.get_updated_at(), kNoonJuly14);
  // Stored as a float, although get_updated_at gives whole seconds.
  EXPECT_TRUE(file.get_value("game", "updated_at").is_float());
  const int64_t seed = back.get_year_seed();
  // The seed has to fit an unsigned 32-bit range, which needs a 64-bit integer to hold it without
  // a sign problem.
  EXPECT_GE(seed, 0);
  EXPECT_LE(seed, int64_t{0xFFFFFFFF});

  VariantDict plant = back.get_plant_data();
  EXPECT_EQ(plant["planted_date"], Variant("2026-07-14"));
  // The day before planting, so the planting day itself still counts as not yet processed.
  EXPECT_EQ(plant["last_processed_date"], Variant("2026-07-13"));
  EXPECT_EQ(plant["stage"], Variant(1));
  EXPECT_EQ(plant["successful_growth_days"], Variant(0));
  EXPECT_EQ(plant["is_sprouting"], Variant(true));

  VariantDict stats = back.get_stats();
  for (const auto& [key, value] : stats) {
    // A new install already counts the plant it starts with; the other counters begin at zero.
    EXPECT_EQ(value, Variant(key == "plants_planted" ? 1 : 0)) << key;
  }
  EXPECT_EQ(stats.size(), 10u);

  VariantDict settings = back.get_settings();
  EXPECT_EQ(settings["language"], Variant("auto"));
  EXPECT_EQ(settings["show_clock"], Variant(true));
  EXPECT_EQ(settings["master_volume"], Variant(1.0));
  EXPECT_EQ(settings["muted"], Variant(false));
  EXPECT_EQ(file.get_value("platform", "save_source"), Variant("LOCAL"));

  VariantDict dust = back.get_window_dust_data();
  EXPECT_EQ(dust["dust_level"], Variant(0));
  // Dust starts from today, not from the day before as the plant does.
  EXPECT_EQ(dust["last_processed_date"], Variant("2026-07-14"));
  EXPECT_EQ(dust["visual_seed"], Variant(seed));

  // Human-readable and in a fixed order.
  const std::string text = read_all(path_);
  // rfind with position 0 tests only the start of the text, so this pins the first lines of the
  // file exactly.
  EXPECT_EQ(text.rfind("[save]\nschema_version=8\n\n[game]\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n[plant]\n"), std::string::npos);
  EXPECT_LT(text.find("[plant]"), text.find("[window_dust]"));
}

TEST_F(SaveServiceTest, DefaultPathIsTheUserDataDirectory) {
  SaveService service(*clock_);
  // default_save_path takes a directory and adds the file name to it.
  service.load_game(SaveService::default_save_path(dir_));
  EXPECT_EQ(service.get_path(), dir_ + "/sillvane_save.cfg");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/sillvane_save.cfg"));
}

TEST_F(SaveServiceTest, FreshPlantReplacesTheWholePlantSection) {
  SaveService service(*clock_);
  // Starts from a record with old progress and an unknown key, so anything merged instead of
  // replaced would show up below.
  service.set_plant_data({{"stage", 9}, {"odd_old_key", "x"}, {"successful_growth_days", 30}});
  service.initialize_fresh_plant("2026-07-14");
  // Reads the stored section directly, because get_plant_data fills in defaults and so does not
  // show what is really stored.
  const VariantDict* raw = service.config().section("plant");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->count("odd_old_key"), 0u);

  VariantDict plant = service.get_plant_data();
  EXPECT_EQ(plant["successful_growth_days"], Variant(0));
  EXPECT_EQ(plant["visual_growth_phase"], Variant("SPROUT"));
  EXPECT_EQ(plant["is_sprouting"], Variant(true));
  EXPECT_EQ(plant["stage"], Variant(1));
  EXPECT_EQ(plant["is_dead"], Variant(false));
  EXPECT_EQ(plant["topiary_active"], Variant(false));
  EXPECT_EQ(plant["active_topiary_id"], Variant(""));
  EXPECT_EQ(plant["planted_date"], Variant("2026-07-14"));
  EXPECT_EQ(plant["last_processed_date"], Variant("2026-07-13"));
  EXPECT_EQ(plant["sprout_started_date"], Variant("2026-07-14"));
  EXPECT_EQ(plant["pre_trim_adult_stage"], Variant(0));
  // The value is above the signed 32-bit maximum of 2147483647, hence the explicit 64-bit type.
  EXPECT_EQ(plant["sprout_seed"], Variant(int64_t{2787340156}));  // hash of "1:2026-07-14"
  EXPECT_EQ(plant["decisions_by_date"], Variant(VariantDict{}));
}

// Missing keys are worked out from older ones. Growth days fit 10 + 2 × (stage − 1) for the stages
// shown: 1 gives 10, 3 gives 14 and 15 gives 38; stage 20 is held at 38, and zero or less gives 0.
// The waterings since the last trim are the care streak held between 0 and 5. A key that is
// present wins over the derived value, even when it is 0 or false.
TEST_F(SaveServiceTest, OlderPlantRecordsGetDerivedDefaults) {
  struct Case {
    const char* plant_lines;
    const char* key;
    Variant expected;
  };
  const Case cases[] = {
      {"stage=3\n", "successful_growth_days", Variant(14)},
      {"stage=3.0\n", "successful_growth_days", Variant(14)},
      {"stage=1\n", "successful_growth_days", Variant(10)},
      {"stage=15\n", "successful_growth_days", Variant(38)},
      {"stage=20\n", "successful_growth_days", Variant(38)},  // as PlantState::load_lifecycle
      {"stage=0\n", "successful_growth_days", Variant(0)},
      {"stage=-2\n", "successful_growth_days", Variant(0)},
      {"stage=3\nsuccessful_growth_days=0\n", "successful_growth_days", Variant(0)},
      {"trim_care_streak=9\n", "trim_waterings_since_last", Variant(5)},
      {"trim_care_streak=-4\n", "trim_waterings_since_last", Variant(0)},
      {"trim_care_streak=3\n", "trim_waterings_since_last", Variant(3)},
      {"trim_care_streak=9\ntrim_waterings_since_last=1\n", "trim_waterings_since_last", Variant(1)},
      {"trim_last_counted_date=\"2026-07-01\"\n", "trim_last_watered_date", Variant("2026-07-01")},
      {"stage=4\n", "pre_trim_adult_stage", Variant(4)},
      {"current_lifecycle_id=6\n", "sprout_seed", Variant(6)},
      {"total_trims=3\n", "regular_trim_count", Variant(3)},
      {"stage=0\n", "is_dead", Variant(true)},
      {"stage=-2\n", "is_dead", Variant(true)},
      {"stage=\"0\"\n", "is_dead", Variant(true)},
      {"stage=3\n", "is_dead", Variant(false)},
      {"dry_days=6\n", "is_dead", Variant(false)},  // stage 1 by default
      {"stage=0\nis_dead=false\n", "is_dead", Variant(false)},
  };
  // The start_state_version line put before each record is needed: without it the load would
  // replace the plant section with a fresh plant, and the derived values would never be seen.
  for (const Case& c : cases) {
    // Through the load's defaults step (the key is then in the file) ...
    SaveService service = loaded_from(std::string("[game]\nstart_state_version=1\n[plant]\n") + c.plant_lines);
    EXPECT_EQ(service.config().get_value("plant", c.key), c.expected) << c.plant_lines;
    EXPECT_EQ(service.get_plant_data()[c.key], c.expected) << c.plant_lines;
    // ... and through the getter alone, on a record the defaults never saw.
    ConfigFile only;
    // Parsed by ConfigFile alone, which adds no keys, and then handed to a service that has loaded
    // nothing. Both routes must agree, or a value would depend on how the record got in.
    ASSERT_TRUE(only.parse(std::string("[plant]\n") + c.plant_lines));
    SaveService bare(*clock_);
    bare.set_plant_data(*only.section("plant"));
    EXPECT_EQ(bare.get_plant_data()[c.key], c.expected) << "getter: " << c.plant_lines;
  }
}

// A record has to mean the same to the save service and to the plant model. Stage 0 reads as dead
// with or without the death mark, while a plant marked dead at stage 3 keeps its adult stage.
TEST_F(SaveServiceTest, OlderPlantRecordsLoadIntoThePlantModelAsTheyWere) {
  struct Case {
    const char* plant_lines;
    bool dead;
    const char* phase;
    int adult_stage;
  };
  const Case cases[] = {
      {"stage=0\ndeath_counted=true\n", true, "DEAD", 0},
      {"stage=0\n", true, "DEAD", 0},
      {"stage=3\n", false, "ADULT", 3},
      {"stage=3\nis_dead=true\n", true, "DEAD", 3},
  };
  for (const Case& c : cases) {
    // The plant section comes last in the text, so the lines of the case appended to it land in
    // that section.
    SaveService service = loaded_from(
        std::string("[game]\nstart_state_version=1\n[save]\nschema_version=8\n"
                    "[plant]\nplanted_date=\"2026-06-01\"\nlast_processed_date=\"2026-07-13\"\n") +
        c.plant_lines);
    PlantState plant;
    plant.load_lifecycle(service.get_plant_data());
    EXPECT_EQ(plant.is_dead, c.dead) << c.plant_lines;
    EXPECT_EQ(plant.visual_growth_phase, c.phase) << c.plant_lines;
    EXPECT_EQ(plant.get_adult_stage(), c.adult_stage) << c.plant_lines;
    // Saved back and loaded again, it stays what it was.
    service.set_plant_data(plant.to_lifecycle_data());
    PlantState again;
    again.load_lifecycle(service.get_plant_data());
    EXPECT_EQ(again.is_dead, c.dead) << c.plant_lines;
  }
  SaveService counted = loaded_from(
      "[game]\nstart_state_version=1\n[plant]\nstage=0\ndeath_counted=true\n");
  EXPECT_EQ(counted.get_plant_data()["death_counted"], Variant(true));
}

TEST_F(SaveServiceTest, DefaultsFollowTheirOrder) {
  // No year seed and no dust record: the seed drawn first becomes the dust's visual seed.
  SaveService service = loaded_from("[game]\nstart_state_version=1\nstart_unix_time=1700000000\n");
  // Read from the stored configuration and not through a getter, to show that the load itself put
  // the seed there.
  const Variant seed = service.config().get_value("game", "year_seed");
  ASSERT_TRUE(seed.is_int());
  EXPECT_EQ(service.config().get_value("window_dust", "visual_seed"), seed);
  EXPECT_EQ(service.get_game_start_unix_time(), 1700000000);  // kept, not reset

  // The two stored values differ on purpose: if the defaults step copied the year seed again, the
  // dust seed would read 42 and not 5.
  SaveService kept = loaded_from("[game]\nstart_state_version=1\nyear_seed=42\n[window_dust]\nvisual_seed=5\n");
  EXPECT_EQ(kept.get_year_seed(), 42);
  EXPECT_EQ(kept.get_window_dust_data()["visual_seed"], Variant(5));
}

TEST_F(SaveServiceTest, FreshStartKeepsSettingsAndSeedsButResetsTheRest) {
  // The text has no start_state_version, and that alone triggers the fresh start. Plant, stats and
  // dust begin again, while the year seed, the start time and the settings stay.
  SaveService service = loaded_from(
      "[game]\nyear_seed=42\nstart_unix_time=1700000000\n"
      "[plant]\nstage=9\n[stats]\nplants_lost=4\n[window_dust]\ndust_level=8\n"
      "[settings]\nlanguage=\"tr\"\n");
  EXPECT_EQ(service.get_year_seed(), 42);
  EXPECT_EQ(service.get_game_start_unix_time(), 1700000000);
  EXPECT_EQ(service.get_setting("language", "auto"), Variant("tr"));
  EXPECT_EQ(service.get_plant_data()["stage"], Variant(1));
  EXPECT_EQ(service.get_plant_data()["planted_date"], Variant("2026-07-14"));
  EXPECT_EQ(service.get_stats()["plants_lost"], Variant(0));
  EXPECT_EQ(service.get_window_dust_data()["dust_level"], Variant(0));
  // The load leaves the mark behind, so the next load of this save keeps the plant and does not
  // start over.
  EXPECT_EQ(service.config().get_value("game", "start_state_version"), Variant(1));
}

TEST_F(SaveServiceTest, TypedReadsSurviveTheTripThroughThePage) {
  // The year seed is larger than a signed 32-bit integer can hold, and master_volume is a whole
  // number kept as a float; both are easy to damage on the way through JSON.
  SaveService local = loaded_from(
      "[game]\nstart_state_version=1\nyear_seed=3141592653\nstart_unix_time=1780000000\n"
      "[plant]\nstage=4\nsuccessful_growth_days=16\ndecisions_by_date={\"2026-07-01\":1,\"2026-07-02\":2}\n"
      "[stats]\nbest_streak=9\n[settings]\nmaster_volume=1.0\nsfx_volume=0.25\nmuted=true\n");
  // save() stamps updated_at from the clock. The text has no such key, and a merge accepts only a
  // cloud copy that is newer than the local one.
  ASSERT_TRUE(local.save());

  const std::string json = to_json(Variant(local.to_cloud_dictionary()));
  std::optional<Variant> parsed = parse_json(json);
  ASSERT_TRUE(parsed && parsed->is_dictionary());
  // JavaScript has a single number type, so the difference between integer and float is lost in
  // the page. The typed getters have to bring it back, which the is_int and is_float checks below
  // confirm.
  const Variant from_page = as_page_numbers(*parsed);

  SaveService other = loaded_from("", "2026-07-14");
  // Starts from an unrelated fresh save, so equality with the first service can only come from the
  // merged data.
  ASSERT_TRUE(other.merge_cloud_dictionary(*from_page.dictionary(), "2026-07-14"));
  EXPECT_EQ(other.get_plant_data(), local.get_plant_data());
  EXPECT_EQ(other.get_stats(), local.get_stats());
  EXPECT_EQ(other.get_settings(), local.get_settings());
  EXPECT_EQ(other.get_window_dust_data(), local.get_window_dust_data());
  EXPECT_EQ(other.get_year_seed(), 3141592653);
  EXPECT_EQ(other.get_game_start_unix_time(), 1780000000);

  VariantDict plant = other.get_plant_data();
  EXPECT_TRUE(plant["stage"].is_int());
  EXPECT_TRUE(plant["decisions_by_date"].get("2026-07-01").is_int());
  EXPECT_TRUE(other.get_stats()["best_streak"].is_int());
  EXPECT_TRUE(other.get_settings()["master_volume"].is_float());
}

TEST_F(SaveServiceTest, ValuesOfTheWrongTypeReadAsTheDefault) {
  SaveService service(*clock_);
  // Each field has a value its type cannot accept: 2.5 is not whole, "3 days" is not a number, 1
  // is not a boolean and 20260714 is not text. Each falls back separately.
  service.set_plant_data({{"stage", 2.5},
                          {"dry_days", "3 days"},
                          {"is_dead", 1},
                          {"planted_date", 20260714},
                          {"decisions_by_date", VariantDict{{"2026-07-01", 1.0}, {"2026-07-02", 1.5},
                                                            {"2026-07-03", "1"}, {"2026-07-04", 2},
                                                            {"2026-07-05", "1.5"}, {"2026-07-06", "x"}}}});
  service.set_stats({{"plants_planted", true}});
  VariantDict plant = service.get_plant_data();
  EXPECT_EQ(plant["stage"], Variant(1));
  EXPECT_EQ(plant["dry_days"], Variant(0));
  EXPECT_EQ(plant["is_dead"], Variant(false));
  EXPECT_EQ(plant["planted_date"], Variant(""));
  // Decisions are judged entry by entry. The values 1.0, "1" and 2 become integers, while 1.5,
  // "1.5" and "x" are dropped without taking the rest of the record with them.
  EXPECT_EQ(plant["decisions_by_date"],
            Variant(VariantDict{{"2026-07-01", 1}, {"2026-07-03", 1}, {"2026-07-04", 2}}));
  // A boolean does not count as the number 1; this 1 is the default for plants_planted.
  EXPECT_EQ(service.get_stats()["plants_planted"], Variant(1));

  struct Case {
    Variant stored;
    Variant fallback;
    Variant expected;
  };
  // The type of the fallback decides what is accepted. An integer widens to a float, and a float
  // narrows only when it is whole: 3.0 gives 3, while 3.5 gives the fallback. Numbers never turn
  // into booleans.
  const Case settings[] = {
      {Variant(0.5), Variant(1.0), Variant(0.5)},
      {Variant(1), Variant(1.0), Variant(1.0)},  // an integer for a number key
      {Variant(3.0), Variant(0), Variant(3)},    // an exact number for an integer key
      {Variant(3.5), Variant(0), Variant(0)},
      {Variant("yes"), Variant(false), Variant(false)},
      {Variant(0), Variant(true), Variant(true)},
      {Variant(7), Variant(), Variant(7)},  // no default: as stored
  };
  for (const Case& c : settings) {
    service.set_setting("k", c.stored);
    Variant got = service.get_setting("k", c.fallback);
    EXPECT_EQ(got, c.expected);
    // The type is compared on its own, so a 3.0 returned for an integer key is caught whatever
    // equality says about 3 and 3.0.
    EXPECT_EQ(got.type(), c.expected.type());
  }
  EXPECT_EQ(service.get_setting("missing", "auto"), Variant("auto"));
}

TEST_F(SaveServiceTest, WholeNumberTextReadsAsItsInteger) {
  // Text follows the exactness numbers have (3.0 reads as 3, 3.5 as the default).
  struct Case {
    const char* stored;
    int64_t expected;  // with a default of -1
  };
  // None of the texts spells -1, so that result can only mean the text was refused. The largest
  // 64-bit integer has to come back exactly, which a detour through a double could not do.
  const Case cases[] = {
      {"7", 7},
      {"-3", -3},
      {"0", 0},
      {"7.0", 7},
      {"7e0", 7},
      {"9223372036854775807", INT64_MAX},
      {"7.5", -1},
      {"7x", -1},
      {"x7", -1},
      {" 7", -1},
      {"7 ", -1},
      {"+7", -1},
      {"0x10", -1},
      {"", -1},
      {"seven", -1},
      {"true", -1},
      {"[7]", -1},
      {"9223372036854775808", -1},   // one past the largest integer
      {"99999999999999999999", -1},  // far beyond it
      {"1e400", -1},
  };
  for (const Case& c : cases) {
    // Names the text in each failure message, since one pass checks several readers.
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(config_value_to_int(Variant(c.stored), -1), c.expected);

    // Every reader of an integer key goes the same way.
    const Variant as_default = c.expected == -1 ? Variant() : Variant(c.expected);
    SaveService service(*clock_);
    service.set_window_dust_data({{"dust_level", c.stored}});
    service.set_stats({{"best_streak", c.stored}});
    service.set_plant_data({{"dry_days", c.stored}});
    service.set_setting("k", c.stored);
    // The getters use 0 as their default here, so a refused text reads as 0 and not as the -1
    // passed to config_value_to_int above.
    EXPECT_EQ(service.get_window_dust_data()["dust_level"], c.expected == -1 ? Variant(0) : as_default);
    EXPECT_EQ(service.get_stats()["best_streak"], c.expected == -1 ? Variant(0) : as_default);
    EXPECT_EQ(service.get_plant_data()["dry_days"], c.expected == -1 ? Variant(0) : as_default);
    EXPECT_EQ(service.get_setting("k", 0), c.expected == -1 ? Variant(0) : as_default);
  }

  // Through a file: the load steps read text the same way.
  SaveService from_file = loaded_from(
      "[save]\nschema_version=\"8\"\n[game]\nstart_state_version=\"1\"\nyear_seed=\"42\"\n"
      "start_unix_time=\"1700000000\"\n[plant]\nstage=\"3\"\n[window_dust]\ndust_level=\"7\"\n");
  // A quoted "1" in start_state_version counts as the mark too. If it did not, the plant would be
  // replaced and its stage would read 1.
  EXPECT_EQ(from_file.get_window_dust_data()["dust_level"], Variant(7));
  EXPECT_EQ(from_file.get_year_seed(), 42);
  EXPECT_EQ(from_file.get_game_start_unix_time(), 1700000000);
  EXPECT_EQ(from_file.get_plant_data()["stage"], Variant(3)) << "marked: no fresh start";
  EXPECT_EQ(from_file.get_plant_data()["successful_growth_days"], Variant(14));
}

TEST_F(SaveServiceTest, CloudMergeRules) {
  struct Case {
    const char* name;
    VariantDict cloud;
    bool replaces;
  };
  // Takes a Variant so that a case can pass the time as an integer or as a float. Seed 99 and
  // language "es" show afterwards whether the cloud copy was taken.
  auto cloud_at = [](Variant updated_at) {
    return VariantDict{{"game", VariantDict{{"updated_at", updated_at}, {"start_state_version", 1},
                                            {"year_seed", 99}}},
                       {"settings", VariantDict{{"language", "es"}}}};
  };
  // The local file was saved at 1000.7 (whole seconds: 1000).
  const Case cases[] = {
      {"empty", VariantDict{}, false},
      {"older", cloud_at(999.0), false},
      {"equal", cloud_at(1000), false},
      {"equal after truncation", cloud_at(1000.99), false},
      {"one second newer", cloud_at(1001.0), true},
      {"newer as an integer", cloud_at(int64_t{5000}), true},
      {"no game record", VariantDict{{"settings", VariantDict{{"language", "es"}}}}, false},
      {"game record not a record", VariantDict{{"game", "x"}}, false},
  };
  // Both times are cut to whole seconds before they are compared. A cloud time of 1000.99 becomes
  // 1000, ties with the local 1000.7 and loses; 1001 is the first that wins. A cloud copy without
  // a usable game record has no time to compare and is refused.
  for (const Case& c : cases) {
    SaveService service = loaded_from(
        "[game]\nstart_state_version=1\nupdated_at=1000.7\nyear_seed=7\n[settings]\nlanguage=\"ru\"\n"
        "[stats]\nbest_streak=4\n");
    // A refused merge must change nothing at all, so the whole configuration is compared,
    // including updated_at.
    const ConfigFile before = service.config();
    EXPECT_EQ(service.merge_cloud_dictionary(c.cloud, "2026-07-14"), c.replaces) << c.name;
    if (!c.replaces) {
      EXPECT_EQ(service.config(), before) << c.name;
      continue;
    }
    EXPECT_EQ(service.get_year_seed(), 99) << c.name;
    EXPECT_EQ(service.get_setting("language", ""), Variant("es")) << c.name;
    EXPECT_EQ(service.get_stats()["best_streak"], Variant(0)) << "the whole file is replaced";
    EXPECT_EQ(service.get_updated_at(), kNoonJuly14) << "a merge saves";
    // In this test only a merge writes to the path, so finding the cloud's language there shows
    // that the merge itself saved the file.
    SaveService on_disk(*clock_);
    ASSERT_EQ(on_disk.load_game(path_, false), CONFIG_OK);
    EXPECT_EQ(on_disk.get_setting("language", ""), Variant("es"));
  }
}

// load_game stamps "updated_at" with now when it persists the defaults; that stamp must not
// beat a cloud save made on another device before this start.
TEST_F(SaveServiceTest, CloudMergeComparesWithTheFileAsItWasOnDisk) {
  // The cloud copy carries the fresh-start mark, so its seed of 99 arrives in a save that is
  // otherwise taken as it is.
  auto cloud_at = [](int64_t updated_at) {
    return VariantDict{{"game", VariantDict{{"updated_at", updated_at}, {"start_state_version", 1},
                                            {"year_seed", 99}}}};
  };
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file on disk
    int64_t cloud_updated_at;
    bool replaces;
  };
  const Case cases[] = {
      {"no file, any saved cloud wins", nullptr, 5, true},
      {"cloud newer than the file on disk", "[game]\nstart_state_version=1\nupdated_at=1000.0\n", 1001, true},
      {"tie with the file on disk keeps it", "[game]\nstart_state_version=1\nupdated_at=1000.0\n", 1000, false},
      {"older than the file on disk", "[game]\nstart_state_version=1\nupdated_at=1000.0\n", 999, false},
  };
  for (const Case& c : cases) {
    // Removes the file the previous case wrote; the case without a file depends on it.
    std::filesystem::remove(path_);
    if (c.file != nullptr) write_all(path_, c.file);
    SaveService service(*clock_);
    service.load_game(path_, /*persist_defaults=*/true, "2026-07-14");
    // In memory the save now looks as new as the clock, far later than a cloud time of 1001. The
    // merge can succeed only by comparing with the time that was read from disk, or with 0 when
    // there was no file.
    ASSERT_EQ(service.get_updated_at(), kNoonJuly14) << c.name << ": load_game persisted";
    EXPECT_EQ(service.merge_cloud_dictionary(cloud_at(c.cloud_updated_at), "2026-07-14"), c.replaces) << c.name;
    EXPECT_EQ(service.get_year_seed() == 99, c.replaces) << c.name;
  }

  // A save after start-up is the player's change: from then on only a newer cloud wins.
  std::filesystem::remove(path_);
  SaveService service(*clock_);
  service.load_game(path_, true, "2026-07-14");
  // The save is stamped ten seconds after noon. A cloud copy from five seconds after noon is then
  // older and refused, and one from eleven seconds after is newer and taken.
  clock_->advance(10.0);
  ASSERT_TRUE(service.save());
  EXPECT_FALSE(service.merge_cloud_dictionary(cloud_at(kNoonJuly14 + 5), "2026-07-14"));
  EXPECT_TRUE(service.merge_cloud_dictionary(cloud_at(kNoonJuly14 + 11), "2026-07-14"));
}

TEST_F(SaveServiceTest, CloudSectionsThatAreNotRecordsAreDropped) {
  SaveService service = loaded_from("[game]\nstart_state_version=1\nupdated_at=10.0\n");
  // A section must be a record. The stats array and the junk text are dropped, while "extra",
  // which is unknown but well formed, is carried along.
  VariantDict cloud{{"game", VariantDict{{"updated_at", 20.0}, {"start_state_version", 1.0}}},
                    {"stats", VariantArray{1, 2}},
                    {"junk", "text"},
                    {"extra", VariantDict{{"kept", true}}}};
  ASSERT_TRUE(service.merge_cloud_dictionary(cloud, "2026-07-14"));
  EXPECT_FALSE(service.config().has_section("junk"));
  EXPECT_EQ(service.config().get_value("extra", "kept"), Variant(true));
  // The defaults rebuild the dropped stats section.
  EXPECT_EQ(service.config().get_value("stats", "plants_planted"), Variant(1));
  // A cloud file without the fresh-start mark starts fresh like any other.
  SaveService unmarked = loaded_from("[game]\nstart_state_version=1\nupdated_at=10.0\n");
  // The mark in the local file does not help: the cloud copy takes the whole file's place, and the
  // load rules then run on what arrived. Its stage 9 gives way to a fresh plant at stage 1.
  ASSERT_TRUE(unmarked.merge_cloud_dictionary(
      {{"game", VariantDict{{"updated_at", 20}}}, {"plant", VariantDict{{"stage", 9}}}}, "2026-07-14"));
  EXPECT_EQ(unmarked.get_plant_data()["stage"], Variant(1));
}

TEST_F(SaveServiceTest, LegacyFileIsMigratedWithItsUtcDates) {
  // Local time far east of UTC: the legacy dates must still be the UTC ones they were saved as.
  set_tz("XYZ-13");
  // The old format has one decision per day, counted from the start date. Slot 0 is January 1,
  // slot 2 is January 3 and slot 3 is January 4. The 0 in slot 1 means no decision and leaves no
  // entry, and the 1.5 in slot 4 is not whole and is left out.
  write_all(path_,
            "; written by an old version\n"
            "[save]\nschema_version=3\n"
            "[game]\nstart_state_version=1\nstart_unix_time=1767227400\nyear_seed=11\n"  // 2026-01-01 00:30 UTC
            "[plant]\nday_water_decisions=[1, 0, 2, 1.0, 1.5]\nstage=3\n");
  SaveService service(*clock_);
  ASSERT_EQ(service.load_game(path_), CONFIG_OK);
  const ConfigFile& file = service.config();
  // The old array is kept unchanged under its own section, including the 1.5 that the conversion
  // drops.
  EXPECT_EQ(file.get_value("migration", "legacy_plant_decisions"),
            Variant(VariantArray{1, 0, 2, 1.0, 1.5}));
  VariantDict plant = service.get_plant_data();
  EXPECT_EQ(plant["decisions_by_date"],
            Variant(VariantDict{{"2026-01-01", 1}, {"2026-01-03", 2}, {"2026-01-04", 1}}));
  EXPECT_EQ(plant["planted_date"], Variant("2026-01-01"));
  // In POSIX zone names the sign is reversed, so XYZ-13 lies 13 hours east of UTC. Noon UTC on the
  // 14th is 01:00 on the 15th there, and the day before that is the 14th.
  EXPECT_EQ(plant["last_processed_date"], Variant("2026-07-14"));  // the day before local today
  EXPECT_EQ(plant["stage"], Variant(3));
  EXPECT_EQ(plant["is_dead"], Variant(false));
  EXPECT_EQ(plant["successful_growth_days"], Variant(14));
  EXPECT_EQ(file.get_value("save", "schema_version"), Variant(8));

  // A migrated record with stage 0 must come out dead, just as one in the newer format does.
  SaveService dead = loaded_from(
      "[game]\nstart_state_version=1\nstart_unix_time=1767227400\n[plant]\nday_water_decisions=[2]\nstage=0\n");
  EXPECT_EQ(dead.get_plant_data()["is_dead"], Variant(true));

  // Without the fresh-start mark the plant section is replaced before any migration.
  SaveService unmarked = loaded_from("[plant]\nday_water_decisions=[1,1]\nstage=5\n");
  // With no migration section there is no trace of the old decisions, which shows that the fresh
  // start ran first.
  EXPECT_FALSE(unmarked.config().has_section("migration"));
  EXPECT_EQ(unmarked.get_plant_data()["stage"], Variant(1));
}

TEST_F(SaveServiceTest, MigrationDayCountsInEveryTimeZone) {
  struct Case {
    const char* tz;
    int64_t unix_time;
    const char* local_today;
  };
  // Two different calendars meet here: the old dates stay in UTC, while "yesterday" is taken in
  // local time. The zones are chosen so that the local date and the UTC date differ in both
  // directions.
  const Case cases[] = {
      // 20:00 on the 14th in Los Angeles is already the 15th in UTC ...
      {"America/Los_Angeles", 1784084400, "2026-07-14"},
      // ... and 01:00 on the 14th in Tokyo still the 13th.
      {"Asia/Tokyo", 1783958400, "2026-07-14"},
      {"UTC0", kNoonJuly14, "2026-07-14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    // Named zones need the time zone database on the machine; if the C library cannot find one it
    // uses UTC, and the check of today further down stops the test.
    set_tz(c.tz);
    clock_->set_unix_time(c.unix_time);
    write_all(path_,
              "[save]\nschema_version=3\n"
              "[game]\nstart_state_version=1\nstart_unix_time=1782864000\n"  // 2026-07-01 00:00 UTC
              "[plant]\nday_water_decisions=[1, 1, 2]\nstage=3\n");
    SaveService service(*clock_);
    ASSERT_EQ(service.load_game(path_), CONFIG_OK);
    EXPECT_EQ(service.get_plant_data()["last_processed_date"],
              Variant(DateService::add_days(c.local_today, -1)));
    EXPECT_EQ(service.get_plant_data()["planted_date"], Variant("2026-07-01"));  // still UTC

    // Forgets what the load logged, so the count below covers the plant's own processing only.
    log_.clear();
    PlantState plant;
    plant.load_lifecycle(service.get_plant_data());
    const int before = plant.successful_growth_days;
    const std::string today = DateService::get_today(*clock_).date_key;
    ASSERT_EQ(today, c.local_today);
    // Had the migration used the UTC date in Los Angeles, the last processed day would be the
    // 14th, which is today, and the migration day could no longer be counted.
    EXPECT_FALSE(plant.process_until_date(today).date_warning);
    EXPECT_EQ(count_log("system date is earlier"), 0);
    ASSERT_TRUE(plant.water_today(today));
    // Moving on to tomorrow processes exactly one day, today. It was watered, so growth rises by
    // one and no missed day is added.
    const CatchUpResult next = plant.process_until_date(DateService::add_days(today, 1));
    EXPECT_EQ(next.processed_days, 1);
    EXPECT_EQ(next.missed_added, 0);
    EXPECT_EQ(plant.successful_growth_days, before + 1) << "the migration day's watering counts";
  }
}

TEST_F(SaveServiceTest, StaleTemporaryFileIsRemovedAtLoad) {
  const std::string tmp = path_ + ".tmp";
  // The save itself is complete; the two leftovers are cut-off texts, one under the plain ".tmp"
  // name and one with a further suffix. Both patterns have to be recognised.
  write_all(path_, "[game]\nstart_state_version=1\nyear_seed=12\n");
  write_all(tmp, "[game]\nstart_state_ver");  // cut off by a kill (an older build's name)
  write_all(tmp + "-k3x9a0bq2z", "[game]\nstart");
  SaveService service(*clock_);
  // Loaded without persisting, so the cleanup cannot be a side effect of writing a new file.
  EXPECT_EQ(service.load_game(path_, /*persist_defaults=*/false), CONFIG_OK);
  EXPECT_FALSE(std::filesystem::exists(tmp));
  EXPECT_EQ(service.get_year_seed(), 12) << "the save itself is untouched";
  EXPECT_EQ(count_log("SaveService: removed 2 temporary file(s) of " + path_ + " left by an interrupted save"), 1);

  log_.clear();
  SaveService clean(*clock_);
  // This load does persist, so the directory listing below also shows that a finished save leaves
  // no temporary file of its own.
  clean.load_game(path_);
  EXPECT_EQ(count_log(".tmp"), 0) << "nothing to remove, nothing said";
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"sillvane_save.cfg"});

  // Something other than a file under that name was not left by a save: it stays.
  std::filesystem::create_directory(tmp);
  log_.clear();
  SaveService beside_a_folder(*clock_);
  beside_a_folder.load_game(path_, false);
  // The name alone is not enough to delete something; it also has to be a file.
  EXPECT_TRUE(std::filesystem::is_directory(tmp));
  EXPECT_EQ(count_log("removed"), 0);
}

TEST_F(SaveServiceTest, OversizedFileIsKeptAsideUnread) {
  // Valid lines throughout: only the size keeps it from being read.
  auto valid_file_of = [](size_t bytes) {
    std::string text = "[game]\nstart_state_version=1\nyear_seed=12\n[padding]\n";
    // Adds short lines until fewer than about 64 bytes are missing. No line is that long, so the
    // text cannot overshoot and the remainder computed for the comment stays positive.
    for (int i = 0; text.size() + 64 < bytes; ++i) text += "k" + std::to_string(i) + "=1\n";
    // The 2 stands for the semicolon and the newline, so the text ends up exactly as long as
    // requested.
    text += ";" + std::string(bytes - text.size() - 2, '-') + "\n";  // a comment fills it up
    return text;
  };
  const std::string at_limit = valid_file_of(CONFIG_MAX_FILE_BYTES);
  // Confirms the exact length, since the limit is inclusive: a file of this size loads, and one
  // byte more is refused.
  ASSERT_EQ(at_limit.size(), CONFIG_MAX_FILE_BYTES);
  write_all(path_, at_limit);
  SaveService fits(*clock_);
  EXPECT_EQ(fits.load_game(path_, false), CONFIG_OK);
  EXPECT_EQ(fits.get_year_seed(), 12);

  const std::string over = valid_file_of(CONFIG_MAX_FILE_BYTES + 1);
  write_all(path_, over);
  SaveService service(*clock_);
  EXPECT_EQ(service.load_game(path_), CONFIG_TOO_LARGE);
  const std::string aside = path_ + ".corrupt-20260714-120000";
  EXPECT_EQ(read_all(aside), over) << "kept whole";
  // The reported size is 4 MiB plus one byte, the length of the text written above.
  EXPECT_EQ(count_log("WARNING: SaveService: save file " + path_ + " is unusable (4194305 bytes"), 1);
  EXPECT_EQ(service.get_plant_data()["planted_date"], Variant("2026-07-14")) << "a fresh start";
  SaveService fresh(*clock_);
  EXPECT_EQ(fresh.load_game(path_, false), CONFIG_OK) << "a new save took its place";
  EXPECT_EQ(fresh.kept_aside_path(), "") << "only the load that kept a file names it";

  SaveService from_text(*clock_);
  // The size limit holds for text handed over directly as well, and this route too ends with a
  // usable fresh plant.
  EXPECT_EQ(from_text.load_game_from_text(over, path_, false, "2026-07-14"), CONFIG_TOO_LARGE);
  EXPECT_EQ(from_text.get_plant_data()["planted_date"], Variant("2026-07-14"));
}

TEST_F(SaveServiceTest, FailedWriteKeepsTheOldFileAndRetries) {
  SaveService service(*clock_);
  service.load_game(path_);
  service.set_setting("language", "en");
  ASSERT_TRUE(service.save());
  const std::string good = read_all(path_);

  {
    // As a full disk: no write may grow a file past a few bytes (root is held to it too).
    sv::test::FullDisk full_disk;
    // The disk limit lasts until the end of this block, so the retry further down writes normally.
    service.set_setting("language", "tr");
    EXPECT_FALSE(service.save());
  }
  // A failed save must leave the previous file byte for byte as it was, so the file must not be
  // opened for overwriting before the new text is complete.
  EXPECT_EQ(read_all(path_), good);
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"sillvane_save.cfg"}) << "the failed write left nothing";
  EXPECT_EQ(service.get_setting("language", ""), Variant("tr")) << "memory keeps the change";
  ASSERT_EQ(count_log("WARNING: SaveService: could not save " + path_ + ", err="), 1);

  // Nothing was set again in between: the change stayed in memory, and saving once more is enough
  // to bring it to disk.
  EXPECT_TRUE(service.save());
  SaveService back(*clock_);
  back.load_game(path_, false);
  EXPECT_EQ(back.get_setting("language", ""), Variant("tr"));

  SaveService nowhere(*clock_);
  nowhere.load_game(dir_ + "/no/such/dir/sillvane_save.cfg");
  // On Linux, err=2 is ENOENT. Saving does not create missing directories, and the failure is only
  // reported, so the load still yields a plant.
  EXPECT_EQ(count_log("SaveService: could not save " + dir_ + "/no/such/dir/sillvane_save.cfg, err=2"), 1);
  EXPECT_EQ(nowhere.get_plant_data()["planted_date"], Variant("2026-07-14")) << "play goes on";
}

TEST_F(SaveServiceTest, UnparsableFileIsKeptAside) {
  // The line "stage oops" has no equals sign, so the file's structure is broken and the whole file
  // is rejected. A bad value after an equals sign is treated more mildly and costs only its own
  // key.
  const std::string broken = "[game]\nyear_seed=12\n[plant]\nstage oops\n";
  write_all(path_, broken);
  SaveService service(*clock_);
  // The result reports the broken file, but the service is already usable and has written a new
  // save to the same path.
  EXPECT_EQ(service.load_game(path_), CONFIG_PARSE_ERROR);
  const std::string aside = path_ + ".corrupt-20260714-120000";
  EXPECT_EQ(read_all(aside), broken);
  EXPECT_EQ(service.kept_aside_path(), aside);
  EXPECT_EQ(count_log("WARNING: SaveService: save file " + path_), 1);
  EXPECT_NE(count_log(aside), 0);
  SaveService fresh(*clock_);
  EXPECT_EQ(fresh.load_game(path_, false), CONFIG_OK) << "a new save took its place";

  // A second broken file within the same second never replaces the first one kept.
  write_all(path_, "second broken");
  // The clock has not moved, so both kept files want the same name; the second gets "-2" added.
  SaveService again(*clock_);
  again.load_game(path_);
  EXPECT_EQ(read_all(aside), broken);
  EXPECT_EQ(read_all(aside + "-2"), "second broken");
  EXPECT_EQ(files_in_dir(), (std::vector<std::string>{"sillvane_save.cfg", "sillvane_save.cfg.corrupt-20260714-120000",
                                                      "sillvane_save.cfg.corrupt-20260714-120000-2"}));
}

TEST_F(SaveServiceTest, YearScheduleSeed) {
  SaveService service(*clock_);
  service.set_year_seed(7);
  // The hash is above the signed 32-bit maximum, so the expected value is spelled as a 64-bit
  // integer.
  EXPECT_EQ(service.get_year_schedule_seed(2026), int64_t{4100867630});  // hash of "7:2026"
  EXPECT_EQ(service.get_year_schedule_seed(2026), stable_text_hash("7:2026"));
  EXPECT_NE(service.get_year_schedule_seed(2027), service.get_year_schedule_seed(2026));

  SaveService first(*clock_);
  // There is no file yet, so this load draws a seed and writes it. The second service reads that
  // seed back; had it not been written, the second would draw one of its own.
  first.load_game(path_);
  SaveService second(*clock_);
  second.load_game(path_);
  EXPECT_EQ(first.get_year_schedule_seed(2026), second.get_year_schedule_seed(2026));
}

TEST_F(SaveServiceTest, TodayIsTheLocalDate) {
  struct Case {
    const char* tz;
    int64_t unix_time;
    const char* expected_today;
  };
  // The POSIX sign is reversed: XYZ-12 is twelve hours ahead of UTC and XYZ8 eight hours behind.
  // 23:30 on the 14th becomes 11:30 on the 15th, and 00:30 on the 15th becomes 16:30 on the 14th.
  const Case cases[] = {
      // 2026-07-14 23:30 UTC is already the 15th at UTC+12 ...
      {"XYZ-12", 1784071800, "2026-07-15"},
      // ... and 2026-07-15 00:30 UTC still the 14th at UTC-8.
      {"XYZ8", 1784075400, "2026-07-14"},
      {"UTC0", 1784071800, "2026-07-14"},
  };
  for (const Case& c : cases) {
    set_tz(c.tz);
    clock_->set_unix_time(c.unix_time);
    // Empty text leads to a fresh start, and the empty today makes the service ask the clock and
    // the time zone for the date.
    SaveService service = loaded_from("", "");
    VariantDict plant = service.get_plant_data();
    EXPECT_EQ(plant["planted_date"], Variant(c.expected_today)) << c.tz;
    EXPECT_EQ(plant["sprout_started_date"], Variant(c.expected_today)) << c.tz;
    EXPECT_EQ(service.get_window_dust_data()["last_processed_date"], Variant(c.expected_today)) << c.tz;
    // A service that has loaded nothing has no dust record, so the getter's own default must use
    // the local date as well.
    SaveService missing_dust(*clock_);
    EXPECT_EQ(missing_dust.get_window_dust_data()["last_processed_date"], Variant(c.expected_today));
  }
  // An explicit today wins over the clock.
  SaveService explicit_day = loaded_from("", "2030-01-02");
  EXPECT_EQ(explicit_day.get_plant_data()["planted_date"], Variant("2030-01-02"));
}

TEST_F(SaveServiceTest, TimeValuesAreWholeSeconds) {
  SaveService service = loaded_from("[game]\nstart_state_version=1\nupdated_at=1784030400.9\nstart_unix_time=1780000000.5\n");
  // Fractions are cut off, not rounded: .9 still gives the lower second.
  EXPECT_EQ(service.get_updated_at(), 1784030400);
  EXPECT_EQ(service.get_game_start_unix_time(), 1780000000);
  // A service without any data answers 0 for the last update, the current time for the start and 1
  // for the seed.
  SaveService empty(*clock_);
  EXPECT_EQ(empty.get_updated_at(), 0);
  EXPECT_EQ(empty.get_game_start_unix_time(), kNoonJuly14);
  EXPECT_EQ(empty.get_year_seed(), 1);
}


// A save that is there but cannot be read (here a link to a folder not mounted yet) is never
// moved or written over; once it reads, it is what loads.
TEST_F(SaveServiceTest, ASaveThatCannotBeReadIsNeverWrittenOverAndLoadsOnceItReads) {
  const std::string mount = dir_ + "/sync";
  // The link exists while its target does not. A plain existence check follows links and would
  // report no file, so the service has to tell this case apart; otherwise it would treat the start
  // as a new install and write a fresh save.
  std::filesystem::create_symlink(mount + "/sillvane_save.cfg", path_);
  SaveService service(*clock_);
  EXPECT_EQ(service.load_game(path_), CONFIG_CANNOT_READ);
  EXPECT_TRUE(service.is_file_unreadable());
  EXPECT_EQ(count_log("WARNING: SaveService: save file " + path_ + " exists but cannot be read"), 1);
  EXPECT_EQ(service.get_plant_data()["planted_date"], Variant("2026-07-14")) << "play goes on with a fresh plant";
  service.set_setting("language", "tr");
  // Saving stays blocked while the file is unreadable, because the fresh state in memory would
  // otherwise replace a save that may come back.
  EXPECT_FALSE(service.save());
  EXPECT_EQ(service.failed_save_count(), 0) << "refused, not failed";
  EXPECT_FALSE(service.retry_unreadable_file());
  // Lists the link itself: no file was kept aside and no temporary file was left next to it.
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"sillvane_save.cfg"});
  EXPECT_FALSE(std::filesystem::exists(mount)) << "nothing was written through the link";

  std::filesystem::create_directory(mount);
  write_all(mount + "/sillvane_save.cfg",
            "[game]\nstart_state_version=1\nyear_seed=12\n[plant]\nplanted_date=\"2026-06-01\"\n"
            "successful_growth_days=43\n[settings]\nlanguage=\"en\"\n");
  // Now that the target exists, the retry loads it in full and drops the temporary fresh state,
  // including the language set in the meantime.
  EXPECT_TRUE(service.retry_unreadable_file());
  EXPECT_FALSE(service.is_file_unreadable());
  EXPECT_EQ(service.get_year_seed(), 12);
  EXPECT_EQ(service.get_plant_data()["successful_growth_days"], Variant(43));
  EXPECT_EQ(service.get_setting("language", ""), Variant("en")) << "the fresh state's change is gone";
  // The link must survive the reload; replacing it with a regular file would cut the save off from
  // the folder it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_FALSE(service.retry_unreadable_file()) << "nothing left to retry";
}

TEST_F(SaveServiceTest, AValueThatCannotBeReadReadsAsItsDefaultAndTheRestLoads) {
  write_all(path_,
            "[game]\nstart_state_version=1\nyear_seed=12\n[plant]\nplanted_date=\"2026-06-01\"\n"
            "successful_growth_days=43\n[settings]\nmaster_volume=1e999\nmusic_volume=0.5\n");
  SaveService service(*clock_);
  EXPECT_EQ(service.load_game(path_), CONFIG_OK);
  // The file as a whole is good, so no copy is put aside and the load still reports success.
  EXPECT_EQ(service.kept_aside_path(), "");
  EXPECT_EQ(service.get_setting("master_volume", 1.0), Variant(1.0));
  // The key right after the unreadable one loads normally.
  EXPECT_EQ(service.get_setting("music_volume", 1.0), Variant(0.5));
  EXPECT_EQ(service.get_plant_data()["successful_growth_days"], Variant(43));
  EXPECT_EQ(count_log("line 8: the value of settings/master_volume cannot be read; it reads as its default"), 1);
  EXPECT_EQ(files_in_dir(), std::vector<std::string>{"sillvane_save.cfg"});

  // The fresh-start mark itself spoilt: the file is past its fresh start, the plant stays.
  write_all(path_, "[game]\nstart_state_version=one\n[plant]\nplanted_date=\"2026-06-01\"\nsuccessful_growth_days=43\n");
  // The bare word "one" is not a readable value, but the key is there, and that counts as the
  // mark. Otherwise a single damaged line would cost the player a plant with 43 growth days.
  SaveService marked(*clock_);
  marked.load_game(path_);
  EXPECT_EQ(marked.get_plant_data()["successful_growth_days"], Variant(43));
  EXPECT_EQ(marked.get_plant_data()["planted_date"], Variant("2026-06-01"));
}

}  // namespace

namespace {

// Every file the service writes in full is announced (the browser copies its folder then).
TEST_F(SaveServiceTest, EveryFinishedWriteIsAnnounced) {
  // Declared before the service whose hook refers to it, so it is destroyed after that service.
  std::vector<std::string> told;
  SaveService service(*clock_);
  // Installed before the load, because the load already writes the defaults and that write has to
  // be announced.
  service.set_file_commit_hook([&told](const std::string& path) { told.push_back(path); });
  service.load_game(path_);
  EXPECT_EQ(told, std::vector<std::string>{path_}) << "the defaults written at load";
  {
    // Ends with the block, so only the save inside it fails.
    sv::test::FullDisk full_disk;
    EXPECT_FALSE(service.save());
  }
  EXPECT_EQ(told.size(), 1u) << "a failed write is not announced";
  // Saving only the settings also finishes a file and is announced like a full save.
  EXPECT_TRUE(service.save_settings_only());
  EXPECT_EQ(told.size(), 2u);
}

}  // namespace
