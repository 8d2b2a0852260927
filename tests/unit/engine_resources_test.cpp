/*
 * Exercises resource loading from start to finish against a throwaway directory: textures and
 * images on disk, JSON scene descriptions, and scene loads that run in the background. The shared
 * fixture writes the sample files and collects log lines, so a test can check both the returned
 * object and the warning that went with it. Loaders are built afresh for each call, which means
 * cached textures and pending background loads have to live outside the loader object. Scene tests
 * write a JSON file first, register the custom node type where the JSON needs it, then instantiate
 * and inspect the resulting tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/color_rect.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/resources/node_factory.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/scene_loader.h"

using namespace sv;
namespace fs = std::filesystem;

namespace {

// Stands in for a game-defined node type whose extra property is set from a scene description. The
// scene names it "TestDirector", the name under which the tests register it.
class Exported : public Node {
 public:
  bool debug_mode = false;
  // A true result means the property was taken. A matching name with a non-bool value is not
  // swallowed here but falls through to the base class, like any name this type does not know.
  bool set_property(const std::string& name, const Variant& value) override {
    if (name == "debug_mode" && value.is_bool()) {
      debug_mode = value.as_bool();
      return true;
    }
    return Node::set_property(name, value);
  }
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Tests within one process share the path, which is why the cache has to be emptied between
    // them.
    root_ = fs::temp_directory_path() / ("sv_resources_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "assets/room");
    fs::create_directories(root_ / "ui");
    Image img(2, 2);
    img.fill(Color(1, 0, 0));
    ASSERT_TRUE(img.save_png((root_ / "assets/room/wall.png").string()));
    std::ofstream(root_ / "assets/room/broken.png") << "not a png";
    // The cache outlives single loaders, so without this a texture loaded by an earlier test under
    // the same root could be returned here.
    ResourceLoader::clear_cache();
    set_log_sink([this](LogLevel, const std::string& line) { log_ += line + "\n"; });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be detached before the fixture is destroyed.
    set_log_sink(nullptr);
    ResourceLoader::clear_cache();
    fs::remove_all(root_);
  }
  // Each call yields a new loader on the same root. Whatever one call leaves behind for the next
  // is therefore state shared between loaders.
  ResourceLoader loader() const { return ResourceLoader(root_.string()); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // test goes on to load it. The target directory must already exist, because ofstream does not
  // create it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }

  fs::path root_;
  std::string log_;
};

// One tree that covers the property forms the tests check: vectors as arrays, a colour as a hex
// string or as an array with or without alpha, an enum by name, and one texture path with no file
// behind it.
const char* kScene = R"({
  "type": "TestDirector", "name": "Sillvane", "debug_mode": true, "groups": ["room"],
  "meta": {"started_from_splash": false},
  "children": [
    {"type": "CanvasItem", "name": "Layers", "z_index": 2, "children": [
      {"type": "Sprite", "name": "WallBase", "texture": "assets/room/wall.png", "position": [3, 4],
       "modulate": "#ff000080", "flip_h": true},
      {"type": "Sprite", "name": "Missing", "texture": "assets/room/none.png", "visible": false},
      {"type": "ColorRect", "name": "Shade", "size": [4, 5], "color": [0, 0, 0, 0.5], "self_modulate": [1, 1, 1]}
    ]},
    {"type": "CanvasLayer", "name": "UIOverlay", "layer": 3, "process_mode": "ALWAYS"}
  ]
})";

}  // namespace

TEST_F(ResourcesTest, TexturesAreCachedAndFailuresWarnAndGiveNull) {
  EXPECT_TRUE(loader().exists("assets/room/wall.png"));
  EXPECT_FALSE(loader().exists("assets/room/none.png"));
  EXPECT_FALSE(loader().exists("assets/room")) << "a directory is no resource";
  auto t = loader().load_texture("assets/room/wall.png");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->size(), Vec2i(2, 2));
  EXPECT_EQ(t->path(), "assets/room/wall.png");
  // Pointer equality across two separate loaders shows that the second call was served from the
  // shared cache.
  EXPECT_EQ(loader().load_texture("assets/room/wall.png"), t);
  EXPECT_EQ(loader().load_texture("assets/room/none.png"), nullptr);
  EXPECT_EQ(loader().load_texture("assets/room/broken.png"), nullptr);
  EXPECT_EQ(loader().load_texture("assets/room"), nullptr);
  EXPECT_NE(log_.find("WARNING: "), std::string::npos);
  EXPECT_NE(log_.find("assets/room/broken.png"), std::string::npos);
  auto img = loader().load_image("assets/room/wall.png");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->get_pixel(1, 1), Color(1, 0, 0));
  // An absolute path is returned as it is, not joined to the root.
  EXPECT_EQ(loader().resolve("/abs/x.png"), "/abs/x.png");
  EXPECT_EQ(ResourceLoader((root_ / "ui").string()).load_texture("assets/room/wall.png"), nullptr)
      << "the cache holds a picture for its root, not for every root";
}

TEST_F(ResourcesTest, ATextureIsDecodedWhenItsPixelsAreFirstAskedForAndABadBodyDrawsNothing) {
  // A picture whose header is sound but whose pixel data is cut short.
  Image img(3, 2);
  img.fill(Color(0, 1, 0));
  ASSERT_TRUE(img.save_png((root_ / "assets/room/green.png").string()));
  std::string bytes;
  {
    // Binary mode matters on both sides of this copy: newline translation would alter the PNG
    // bytes.
    std::ifstream in(root_ / "assets/room/green.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all. Keeping 40
  // preserves the width and height but stops inside the header of the next chunk, before any pixel
  // data.
  std::ofstream(root_ / "assets/room/cut.png", std::ios::binary) << bytes.substr(0, 40);

  struct Case {
    const char* path;
    Color pixel;
    bool warns;
  };
  const Case cases[] = {{"assets/room/green.png", Color(0, 1, 0), false}, {"assets/room/cut.png", Color(0, 0, 0, 0), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log_.clear();
    TextureRef t = loader().load_texture(c.path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), Vec2i(3, 2));
    EXPECT_EQ(log_, "") << "nothing is decoded before the pixels are asked for";
    // The file may go: the texture holds what it read.
    fs::remove(root_ / c.path);
    // The first call to image() triggers the decode. The cut file still gives a picture of the
    // size its header states, 3 by 2, with transparent pixels.
    EXPECT_EQ(t->image().size(), Vec2i(3, 2));
    EXPECT_EQ(t->image().get_pixel(2, 1), c.pixel);
    EXPECT_EQ(t->fully_transparent(), c.warns);
    EXPECT_EQ(t->row_spans(1).size(), c.warns ? 0u : 1u);
    EXPECT_EQ(log_.find(c.path) != std::string::npos, c.warns) << log_;
  }
}

TEST_F(ResourcesTest, SceneDescriptionBuildsRegisteredTypesPropertiesGroupsAndMeta) {
  // Registration has to come before instantiation, since the factory finds the class by the name
  // in the JSON.
  NodeFactory::register_type<Exported>("TestDirector");
  write("ui/room.json", kScene);
  std::unique_ptr<Node> room = SceneLoader::instantiate(loader(), "ui/room.json");
  ASSERT_TRUE(room);
  auto* director = dynamic_cast<Exported*>(room.get());
  ASSERT_NE(director, nullptr);
  EXPECT_TRUE(director->debug_mode);
  EXPECT_EQ(room->get_name(), "Sillvane");
  EXPECT_TRUE(room->is_in_group("room"));
  // The fallback passed here is true while the scene stores false, so the check fails if the
  // stored value is lost.
  EXPECT_FALSE(room->get_meta("started_from_splash", true).as_bool());

  auto* wall = room->get_node_as<Sprite>("Layers/WallBase");
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->get_texture());
  EXPECT_EQ(wall->get_position(), Vec2(3, 4));
  // The last byte of "#ff000080" is the alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_TRUE(wall->get_modulate().is_equal_approx(Color(1, 0, 0, 128 / 255.0f)));
  EXPECT_TRUE(wall->is_flipped_h());
  // The sprite sets no z_index of its own; the 2 comes from its parent "Layers".
  EXPECT_EQ(wall->get_effective_z_index(), 2);
  auto* missing = room->get_node_as<Sprite>("Layers/Missing");
  ASSERT_NE(missing, nullptr) << "a missing picture leaves an empty sprite";
  EXPECT_FALSE(missing->get_texture());
  EXPECT_FALSE(missing->is_visible());
  auto* shade = room->get_node_as<ColorRect>("Layers/Shade");
  ASSERT_NE(shade, nullptr);
  EXPECT_EQ(shade->get_size(), Vec2i(4, 5));
  EXPECT_FLOAT_EQ(shade->get_color().a, 0.5f);
  auto* ui = room->get_node_as<CanvasLayer>("UIOverlay");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->get_layer(), 3);
  EXPECT_EQ(ui->get_process_mode(), Node::PROCESS_MODE_ALWAYS);
}

TEST_F(ResourcesTest, UnknownTypesAndPropertiesWarnButStillBuild) {
  write("ui/odd.json",
        R"({"type": "NoSuchType", "name": "Odd", "children": [{"type": "Sprite", "name": "S", "position": "left", "colour": 1}]})");
  auto odd = SceneLoader::instantiate(loader(), "ui/odd.json");
  ASSERT_TRUE(odd);
  // The child is reachable, so a parent of unknown type is still built as a node that can hold
  // children.
  EXPECT_NE(odd->get_node("S"), nullptr);
  EXPECT_NE(log_.find("NoSuchType"), std::string::npos);
  EXPECT_NE(log_.find("position"), std::string::npos);
  EXPECT_NE(log_.find("colour"), std::string::npos);
}

TEST_F(ResourcesTest, MalformedDescriptionsAreRefused) {
  // Most entries break one rule of the format: the root must be an object, children an array of
  // objects, name a string, groups a list of strings, meta an object. The last one lacks its
  // closing brace.
  const char* bad[] = {"", "[]", "{\"children\": {}}", "{\"children\": [3]}", "{\"name\": 3}",
                       "{\"groups\": [1]}", "{\"meta\": []}", "{\"type\": \"Node\""};
  for (const char* text : bad) {
    std::string error;
    EXPECT_EQ(PackedScene::parse(text, "ui/x.json", &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "{\"children\": [";
  EXPECT_EQ(PackedScene::parse(deep + "{}" + std::string(100, ']') , "deep", nullptr), nullptr);
  EXPECT_EQ(SceneLoader::instantiate(loader(), "ui/none.json"), nullptr);
  EXPECT_EQ(SceneLoader::instantiate(loader(), "ui"), nullptr);
}

TEST_F(ResourcesTest, BackgroundLoadReportsProgressAndHandsOverTheScene) {
  NodeFactory::register_type<Exported>("TestDirector");
  write("ui/room.json", kScene);
  // This status stands for a path with no load on record. It is seen again further down, once the
  // finished scene has been collected.
  EXPECT_EQ(loader().load_threaded_get_status("ui/room.json"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE);
  ASSERT_TRUE(loader().load_threaded_request("ui/room.json"));
  float progress = -1;
  ResourceLoader::ThreadLoadStatus status;
  // Polling is bounded at 1000 rounds of 2 ms, roughly two seconds, so a load that never ends
  // fails the test instead of hanging it.
  for (int i = 0; i < 1000; ++i) {
    status = loader().load_threaded_get_status("ui/room.json", &progress);
    if (status != ResourceLoader::THREAD_LOAD_IN_PROGRESS) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(status, ResourceLoader::THREAD_LOAD_LOADED);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  auto packed = loader().load_threaded_get("ui/room.json");
  ASSERT_TRUE(packed);
  // The two paths are wall.png and none.png. The absent file is still listed, and it kept neither
  // the load from succeeding nor progress from reaching 1.
  EXPECT_EQ(packed->texture_paths().size(), 2u);
  auto room = packed->instantiate(loader());
  ASSERT_TRUE(room);
  EXPECT_TRUE(room->get_node_as<Sprite>("Layers/WallBase")->get_texture());
  EXPECT_EQ(loader().load_threaded_get_status("ui/room.json"), ResourceLoader::THREAD_LOAD_INVALID_RESOURCE)
      << "handed over";

  // A request for a missing scene is accepted; the failure shows only in the result or, for the
  // second path below, in the status.
  ASSERT_TRUE(loader().load_threaded_request("ui/none.json"));
  EXPECT_EQ(loader().load_threaded_get("ui/none.json"), nullptr);
  ASSERT_TRUE(loader().load_threaded_request("ui/none2.json"));
  for (int i = 0; i < 1000 && loader().load_threaded_get_status("ui/none2.json") ==
                                  ResourceLoader::THREAD_LOAD_IN_PROGRESS; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(loader().load_threaded_get_status("ui/none2.json"), ResourceLoader::THREAD_LOAD_FAILED);
  EXPECT_FALSE(loader().load_threaded_request(""));
}
