// The splash: the SKIP_INTRO switch, the loading frame, the three images
// with their fades on the clock, and its indifference to keys and closing.
#include <gtest/gtest.h>

#include <cstdio>

#include "fake_platform.hpp"
#include "intro.hpp"

namespace {

// The near misses rule out looser tests: "11" and "1 " would pass a prefix comparison, and " 1"
// would pass a numeric parse. A null pointer is what getenv returns for an unset variable.
TEST(SkipIntro, OnlyExactlyOneSkips) {
    EXPECT_TRUE(skip_intro_requested("1"));
    for (const char* value : {"", "0", "11", "1 ", " 1", "yes", "true"}) {
        EXPECT_FALSE(skip_intro_requested(value)) << '"' << value << '"';
    }
    EXPECT_FALSE(skip_intro_requested(nullptr));
}

TEST(IntroOverlay, AlphaFollowsTheFadeFormula) {
    struct Case {
        float elapsed;
        int alpha;
    };
    // The overlay fades out over the first half second and back in over the last. At 0.1 s a fifth
    // of the fade is done, so 255 * 0.8 = 204; at 0.25 s the half value 127.5 is cut to 127. A
    // time just below zero still gives full black.
    const Case cases[] = {{0.0f, 255}, {0.1f, 204},  {0.25f, 127}, {0.5f, 0},      {1.5f, 0},
                          {2.5f, 0},   {2.75f, 127}, {3.0f, 255},  {-0.0001f, 255}};
    for (const Case c : cases) {
        EXPECT_EQ(intro_overlay_alpha(c.elapsed), c.alpha) << c.elapsed;
    }
}

TEST(IntroOverlay, AlphaNeverLeavesItsRange) {
    // Steps are milliseconds, from -0.1 s to 3.2 s, so both ends lie outside the three seconds of
    // one image. Without a clamp the opening fade would reach 306 at -0.1 s.
    for (int step = -100; step <= 3200; ++step) {
        const int alpha = intro_overlay_alpha(static_cast<float>(step) / 1000.0f);
        EXPECT_GE(alpha, 0);
        EXPECT_LE(alpha, 255);
    }
}

class Splash : public ::testing::Test {
  protected:
    void SetUp() override { fake::reset(); }
};

TEST_F(Splash, LoadingTextSitsInTheBottomRightCornerOfTheRenderArea) {
    for (const auto& [width, height] : {std::pair{800, 450}, std::pair{1600, 900}}) {
        // The recorded calls have to be dropped for each size, or the second pass would find two
        // texts.
        fake::reset();
        fake::set_render_size(width, height);
        display_loading();
        const auto texts = fake::calls_of(fake::Call::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Loading...");
        // The text's right edge meets the render width, and its top is one font size above the
        // bottom: 450 - 36 = 414, or 900 - 36 = 864.
        EXPECT_EQ(texts[0].x, width - MeasureText("Loading...", 36));
        EXPECT_EQ(texts[0].y, height - 36);
        EXPECT_EQ(texts[0].size, 36);
        EXPECT_EQ(texts[0].color.r, 245);
        EXPECT_EQ(fake::calls_of(fake::Call::clear).size(), 0u) << "the frame is not cleared";
    }
}

TEST_F(Splash, ImagesLoadInPlayOrder) {
    std::unique_ptr<Intro> intro = load_intro();
    EXPECT_EQ(fake::loaded_images(),
              (std::vector<std::string>{"img/made_by_oxa.png", "img/made_w_raylib.png",
                                        "img/title.png"}));
    ASSERT_EQ(intro->textures.size(), 3u);
    // Loading leaves the end time at zero; the clock matters only once the images are displayed.
    EXPECT_EQ(intro->end_time, 0.0);
}

TEST(SplashImageFile, EmptyDataDirKeepsThePathOfTheWorkingDirectory) {
    EXPECT_EQ(splash_image_file("", "/usr/games", "img/title.png"), "img/title.png");
}

TEST(SplashImageFile, DataDirIsTakenFromTheProgramsFolderUnlessAbsolute) {
    struct Case {
        const char* data_dir;
        const char* program_folder;
        const char* expected;
    };
    // From /usr/games the ".." removes "games", which leaves /usr/share/games/greenhold. The slash
    // at the end of "data/" must not be doubled, and an absolute directory ignores the program's
    // folder.
    const Case cases[] = {
        {"../share/games/greenhold", "/usr/games", "/usr/share/games/greenhold/img/title.png"},
        {"../share/games/greenhold", "/tmp/root/usr/games",
         "/tmp/root/usr/share/games/greenhold/img/title.png"},
        {"data/", "/opt/gh", "/opt/gh/data/img/title.png"},
        {"/usr/share/games/greenhold", "/usr/games", "/usr/share/games/greenhold/img/title.png"},
        {"../share/games/greenhold", "", "../share/games/greenhold/img/title.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splash_image_file(c.data_dir, c.program_folder, "img/title.png"), c.expected)
            << c.data_dir << " from " << c.program_folder;
    }
}

TEST_F(Splash, EachImagePlaysThreeSecondsUnderItsOverlay) {
    // Starting at 10 rather than 0 exposes code that takes the clock to begin at zero. Three
    // images of three seconds each end at 19.
    fake::set_time(10.0);
    fake::script_keys({{KEY_ENTER, KEY_ESCAPE, KEY_A}});
    // A close request and waiting keys are both in place before the sequence starts, so the zero
    // query counts below show that neither was looked at.
    fake::request_close_after_frames(0);
    std::unique_ptr<Intro> intro = load_intro();
    intro_display(*intro);
    EXPECT_NEAR(GetTime(), 19.0, 0.1);  // single-precision readings may add a frame
    EXPECT_EQ(fake::close_queries(), 0) << "the sequence never asks to close";
    EXPECT_EQ(fake::key_queries(), 0) << "the sequence reads no key";

    const auto textures = fake::calls_of(fake::Call::texture);
    const auto overlays = fake::calls_of(fake::Call::rectangle);
    // The loop below indexes both lists with one counter, so a mismatch has to stop the test here.
    ASSERT_EQ(textures.size(), overlays.size());
    // Frame 90 falls at 1.5 s, so an image takes about 180 frames. One frame either way for each
    // image allows 537 to 543 in total.
    ASSERT_GE(textures.size(), 3u * 179);
    EXPECT_LE(textures.size(), 3u * 181);
    for (std::size_t i = 0; i < overlays.size(); ++i) {
        EXPECT_EQ(textures[i].x, 0);
        EXPECT_EQ(textures[i].y, 0);
        // The image itself is drawn at full strength in every frame; the fade comes from the black
        // rectangle's alpha alone.
        EXPECT_EQ(textures[i].color.r, 255);
        EXPECT_EQ(textures[i].color.a, 255);
        EXPECT_EQ(overlays[i].x, 0);
        EXPECT_EQ(overlays[i].y, 0);
        // For a rectangle call, size holds the width.
        EXPECT_EQ(overlays[i].size, 800);
        EXPECT_EQ(overlays[i].height, 450);
        EXPECT_EQ(overlays[i].color.r, 0);
    }
    // Texture ids count up from 1 in load order, so first 1 and last 3 match the play order.
    EXPECT_EQ(textures.front().texture, 1u);
    EXPECT_EQ(textures.back().texture, 3u);
    EXPECT_EQ(overlays.front().color.a, 255) << "each image starts black";
    EXPECT_EQ(overlays[90].color.a, 0) << "and shows in full at 1.5 s";
}

TEST_F(Splash, OverlayStaysWindowSizedWhateverTheRenderSize) {
    // The render area is twice the window in each direction, yet the overlay has to stay at 800 by
    // 450.
    fake::set_render_size(1600, 900);
    std::unique_ptr<Intro> intro = load_intro();
    intro_display(*intro);
    for (const auto& overlay : fake::calls_of(fake::Call::rectangle)) {
        ASSERT_EQ(overlay.size, 800);
        ASSERT_EQ(overlay.height, 450);
    }
}

TEST_F(Splash, MissingImagesKeepTheTimingAndDrawEmptyTextures) {
    fake::set_missing_images({"img/made_by_oxa.png", "img/title.png"});
    std::unique_ptr<Intro> intro = load_intro();
    ASSERT_EQ(intro->textures.size(), 3u);
    // Id 0 marks an image that failed to load. Its slot stays in the list, so the images after it
    // keep their place and their time.
    EXPECT_EQ(intro->textures[0].id, 0u);
    EXPECT_NE(intro->textures[1].id, 0u);
    EXPECT_EQ(intro->textures[2].id, 0u);
    intro_display(*intro);
    // All three images still take three seconds each; the tolerance is two frames at 60 a second.
    EXPECT_NEAR(GetTime(), 9.0, 1.0 / 30.0);
}

TEST_F(Splash, FreeingReleasesEveryTexture) {
    std::unique_ptr<Intro> intro = load_intro();
    free_intro(std::move(intro));
    EXPECT_EQ(fake::unloaded_textures(), (std::vector<unsigned>{1, 2, 3}));
}

}  // namespace
