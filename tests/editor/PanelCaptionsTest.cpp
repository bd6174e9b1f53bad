// The panel's captions: each text painted on the background, and each hideable label, stands at
// the control of the parameter it names, and that control drives that parameter.
#include "CSimpleLabel.h"
#include "EditorTestSupport.h"
#include "PanelLayout.h"
#include "Parameters.h"

#include <algorithm>
#include <set>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{
/** A caption as the panel shows it, the tag of the control beside it and the name of the
 *  parameter in the parameter table. */
struct Named
{
    int control;
    const char* caption;
    const char* parameter;
};
const Named kPaintedCaptions[] = {
    {0, "Volume", "Volume"},
    {1, "Brighter", "Brighter1"},
    {2, "Brighter", "Brighter2"},
    {3, "Harmonics", "Harmonics11"},
    {4, "Harmonics", "Harmonics12"},
    {6, "Harmonics", "Harmonics21"},
    {7, "Harmonics", "Harmonics22"},
    {5, "Modulation", "Modulation1"},
    {8, "Modulation", "Modulation2"},
    {9, "Resonance", "Resonance"},
    {10, "Chorus", "Chorus"},
    {11, "Ratio", "Ratio"},
    {15, "Breath", "Breath"},
    {12, "Keys", "Keys"},
    {13, "Rate", "BellowsRate"},
    {14, "Mode", "BellowsMode"},
    {16, "Pitch", "MasterP"},
    {25, "BoxSize", "BoxSize"},
    {21, "Velocity Sens", "VelocityAmp"},
    {17, "Maximum Poly", "Voices"},
    {18, "Keyboard Coupler", "Coupler"},
    {19, "Scale Changer", "Changer"},
};
/** The hideable labels, by their own tag. */
const struct
{
    int tag;
    Named named;
} kHideableLabels[] = {
    {20000, {20, "AT", "CrtlAftertouch"}},
    {20001, {28, "PB", "PBRange"}},
    {20002, {30, "CC", "CCValue"}},
    {20003, {44, "Phi", "Bank1Phase"}},
};

/** Design units between a caption and its control, at most (above or below it). */
constexpr double kMaxGap = 6;

class PanelCaptions : public EditorFixture
{
  protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->getPreferences().saveSkinSizeIndex(1.f); // the design size
        openEditor();
    }

    /** The parameter control that a caption in `where` stands at: of the parameter controls
     *  in the frame (shown or hidden) that share columns with it and lie at most kMaxGap above
     *  or below it, the one that shares the most; null when there is none. */
    CControl* controlAt(const CRect& where) const
    {
        CControl* best = nullptr;
        double bestOverlap = 0;
        for (int32_t i = 0; i < frame()->getNbViews(); ++i)
        {
            auto* control = dynamic_cast<CControl*>(frame()->getView(i));
            if (!control || control->getTag() < 0 || control->getTag() >= kNumParameters)
                continue;
            const CRect& r = control->getViewSize();
            const double overlap = std::min(r.right, where.right) - std::max(r.left, where.left);
            const double gap = std::max(r.top - where.bottom, where.top - r.bottom) / editor->getScaleY();
            if (overlap > bestOverlap && gap >= 0 && gap <= kMaxGap)
            {
                best = control;
                bestOverlap = overlap;
            }
        }
        return best;
    }

    /** The control stands at the caption, is bound to the parameter named and drives it. */
    void expectNames(const CRect& where, const Named& expected)
    {
        CControl* control = controlAt(where);
        ASSERT_NE(control, nullptr) << "no control at the caption";
        const int tag = control->getTag();
        EXPECT_EQ(tag, expected.control);
        EXPECT_EQ(plugin->getCore().getParameters().getShortName(static_cast<size_t>(tag)),
                  expected.parameter);

        // Moving the control changes that parameter and no other.
        std::vector<float> before(kNumParameters);
        for (int id = 0; id < kNumParameters; ++id)
            before[static_cast<size_t>(id)] = plugin->getCore().getParameterValue(static_cast<unsigned>(id));
        const float moved = before[static_cast<size_t>(tag)] < 0.5f ? 0.75f : 0.25f;
        control->setValue(moved);
        editor->valueChanged(control);
        for (int id = 0; id < kNumParameters; ++id)
        {
            const float now = plugin->getCore().getParameterValue(static_cast<unsigned>(id));
            if (id == tag)
                EXPECT_FLOAT_EQ(now, moved)
                    << plugin->getCore().getParameters().getShortName(static_cast<size_t>(id));
            else
                EXPECT_EQ(now, before[static_cast<size_t>(id)])
                    << plugin->getCore().getParameters().getShortName(static_cast<size_t>(id));
        }
    }
};
} // namespace

TEST_F(PanelCaptions, EachPaintedCaptionNamesTheParameterOfTheControlItStandsAt)
{
    const double sx = editor->getScaleX(), sy = editor->getScaleY();
    ASSERT_EQ(std::size(PanelLayout::kCaptions), std::size(kPaintedCaptions));
    std::set<int> seen;
    for (const PanelLayout::Caption& c : PanelLayout::kCaptions)
    {
        SCOPED_TRACE(c.text);
        const auto expected = std::find_if(std::begin(kPaintedCaptions), std::end(kPaintedCaptions),
                                           [&c](const Named& n) { return n.control == c.tag; });
        ASSERT_NE(expected, std::end(kPaintedCaptions)) << "a caption for control " << c.tag;
        EXPECT_TRUE(seen.insert(c.tag).second) << "two captions for control " << c.tag;
        EXPECT_STREQ(c.text, expected->caption);
        const double widen = c.widened ? 2 : 0;
        expectNames(CRect(c.left * sx - widen, c.top * sy, c.right * sx + widen, c.bottom * sy), *expected);
    }
}

TEST_F(PanelCaptions, EachHideableLabelNamesTheParameterOfTheControlItStandsAt)
{
    for (const auto& label : kHideableLabels)
    {
        SCOPED_TRACE(label.named.caption);
        CSimpleLabel* view = nullptr;
        for (int32_t i = 0; i < frame()->getNbViews() && !view; ++i)
            if (auto* l = dynamic_cast<CSimpleLabel*>(frame()->getView(i)); l && l->getTag() == label.tag)
                view = l;
        ASSERT_NE(view, nullptr) << label.tag;
        EXPECT_STREQ(view->getString(), label.named.caption);
        expectNames(view->getViewSize(), label.named);
    }
}
