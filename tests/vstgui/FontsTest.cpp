// Font resolution, pinned metrics, the custom font registry and shared font resizing.
#include "KitTestSupport.h"

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

using namespace VSTGUI;
using namespace vstguitest;

namespace
{

// Returns -1 when no platform font can be made, so a failed lookup never passes a check that
// expects a positive width.
CCoord widthOf(UTF8StringPtr name, CCoord size, int32_t style, UTF8StringPtr text)
{
    CFontDesc font(name, size, style);
    IPlatformFont* pf = font.getPlatformFont();
    // No draw context is passed, so the width comes from the painter's font metrics alone.
    return pf ? pf->getPainter()->getStringWidth(nullptr, text) : -1.;
}

} // namespace

TEST(Fonts, ArialIsTheMetricCompatibleFaceWithFixedMetrics)
{
    // Arial's (and Liberation Sans's) advances in 2048ths of an em: H 1479, e 1139, l 455, o 1139.
    const double hello = (1479 + 1139 + 455 + 455 + 1139) / 2048. * 12.;
    // The advances sum to 4667 units, and 4667 / 2048 × 12 ≈ 27.346 points, which the measured
    // width must match to a thousandth.
    EXPECT_NEAR(widthOf("Arial", 12, kNormalFace, "Hello"), hello, 0.001);
    // The predefined normal font must measure exactly as 12-point Arial.
    EXPECT_NEAR(kNormalFont->getPlatformFont()->getPainter()->getStringWidth(nullptr, "Hello"), hello, 0.001);
    EXPECT_EQ(widthOf("Arial", 12, kNormalFace, "Hello"),
              widthOf("Liberation Sans", 12, kNormalFace, "Hello"));
    EXPECT_GT(widthOf("Arial", 12, kBoldFace, "Hello"), hello) << "the bold face is wider";
    EXPECT_EQ(kNormalFontSmaller->getSize(), 10);
    EXPECT_EQ(kNormalFontVeryBig->getSize(), 18);
}

TEST(Fonts, SharedFontFollowsItsSize)
{
    CFontDesc font("Arial", 11, kNormalFace);
    const double cap11 = font.getPlatformFont()->getCapHeight();
    font.setSize(21.78);
    // Cap height must scale linearly with size: at 21.78 points it is 1.98 times the 11-point
    // value.
    EXPECT_NEAR(font.getPlatformFont()->getCapHeight(), cap11 * 21.78 / 11, 1e-9);
    font.setSize(0);
    EXPECT_EQ(font.getPlatformFont(), nullptr) << "no platform font without a size";
}

TEST(Fonts, AContextSettingASizeAgainReusesItsFont)
{
    // The context ends holding the font itself, so the font outlives the context.
    CFontDesc font("Arial", 11, kNormalFace);
    Canvas canvas(40, 20);
    canvas->setFont(&font, 14, kBoldFace);
    CFontDesc* first = canvas->getFont();
    ASSERT_NE(first, &font);
    EXPECT_EQ(*first, CFontDesc("Arial", 14, kBoldFace));
    IPlatformFont* platform = first->getPlatformFont();
    // With only a size given, the style comes from the passed font, so the result is 9-point
    // normal, not bold.
    canvas->setFont(&font, 9);
    EXPECT_EQ(*canvas->getFont(), CFontDesc("Arial", 9, kNormalFace));
    // Asking again for 14-point bold must hand back the very object and platform font made first.
    canvas->setFont(&font, 14, kBoldFace);
    EXPECT_EQ(canvas->getFont(), first);
    EXPECT_EQ(canvas->getFont()->getPlatformFont(), platform);
    // Another font of the same name, size and style is the same font; the original is untouched.
    CFontDesc twin("Arial", 20, kBoldFace);
    // The twin's size 20 is replaced by 14 and its bold style kept, which matches the first
    // description, so that one is reused.
    canvas->setFont(&twin, 14);
    EXPECT_EQ(canvas->getFont(), first);
    EXPECT_EQ(font, CFontDesc("Arial", 11, kNormalFace));
    canvas->setFont(&font);
    EXPECT_EQ(canvas->getFont(), &font);
}

TEST(Fonts, RegisteredFileIsUsedByName)
{
    // Registration goes through a temporary registry object while isRegistered is static, so what
    // is registered must outlive that object.
    ASSERT_TRUE(CFontRegistry().registerFont(kTahomaPath, "Tahoma_Small"));
    EXPECT_TRUE(CFontRegistry::isRegistered("Tahoma_Small"));
    EXPECT_TRUE(CFontRegistry().registerFont(kTahomaPath, "Tahoma_Small")) << "again, same file: fine";
    // The static form registers the same file under a second name; both names must then measure
    // identically.
    ASSERT_TRUE(CFontRegistry::registerFontFile(kTahomaPath, "Tahoma_Copy"));
    const CCoord tahoma = widthOf("Tahoma_Small", 14, kNormalFace, "Bank 1 Preset");
    EXPECT_GT(tahoma, 0);
    EXPECT_EQ(tahoma, widthOf("Tahoma_Copy", 14, kNormalFace, "Bank 1 Preset")) << "the same face";
    EXPECT_NE(tahoma, widthOf("Arial", 14, kNormalFace, "Bank 1 Preset"));

    // One file serves both faces: bold is synthesised, so it puts down more ink.
    int ink[2] = {};
    for (int bold = 0; bold < 2; ++bold)
    {
        CFontDesc font("Tahoma_Small", 14, bold ? kBoldFace : kNormalFace); // outlives the context
        Canvas c(120, 30);
        c->setFont(&font);
        c->setFontColor(kBlackCColor);
        c->drawString("Bank 1 Preset", CRect(0, 0, 120, 30), kLeftText);
        // Ink sums each pixel's darkness as 255 minus red, so white adds 0 and black adds 255.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                ink[bold] += 255 - c.at(x, y).red;
    }
    // With integer maths, a normal total of 2000 needs a bold total above 2200.
    EXPECT_GT(ink[1], ink[0] * 11 / 10);
}

TEST(Fonts, RegistrationReportsFailure)
{
    const std::string garbage = outputPath("vstgui_not_a_font.ttf");
    std::ofstream(garbage) << "definitely not a font";
    struct Case
    {
        const char* path;
        const char* name;
    };
    // Each case must fail: a missing file, a file that is not a font, an empty name, a null path
    // and a null name.
    const Case cases[] = {
        {"/nonexistent/Fonts/Tahoma_Small.ttf", "Missing_Face"},
        {garbage.c_str(), "Garbage_Face"},
        {kTahomaPath, ""},
        {nullptr, "Null_Path"},
        {kTahomaPath, nullptr},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(CFontRegistry().registerFont(c.path, c.name)) << (c.path ? c.path : "null");
        // Null and empty names are skipped, as there is no usable name to look up.
        if (c.name && *c.name)
        {
            EXPECT_FALSE(CFontRegistry::isRegistered(c.name));
        }
    }
    ASSERT_TRUE(CFontRegistry().registerFont(kTahomaPath, "Taken_Name"));
    EXPECT_FALSE(CFontRegistry().registerFont("/usr/share/wine/fonts/tahomabd.ttf", "Taken_Name"))
        << "a name keeps its first file";
    // An unregistered name still draws with whatever face the system gives.
    EXPECT_GT(widthOf("Missing_Face", 12, kNormalFace, "x"), 0);
}

TEST(Fonts, ConcurrentRegistrationHappensOnce)
{
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back(
            [&]
            {
                // Registering the same file under the same name again succeeds, so every thread
                // should get true, whichever one registers first.
                if (CFontRegistry().registerFont(kTahomaPath, "Tahoma_Threads"))
                    ++ok;
                CFontDesc f("Tahoma_Threads", 12, kNormalFace);
                // A thread that cannot build the face undoes its count, so the total of 8 needs
                // all eight to register and resolve.
                if (!f.getPlatformFont())
                    --ok;
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), 8);
}
