// Value types, reference counts, ownership in view trees and dependency messages.
#include "KitTestSupport.h"

#include <functional>

using namespace VSTGUI;
using namespace vstguitest;

// Rectangles are half-open here: a point is inside when left <= x < right and top <= y < bottom,
// so each edge is probed from both sides with values a thousandth apart.
TEST(ValueTypes, RectPointInsideIncludesLeftTopOnly)
{
    const CRect r(10, 20, 30, 40);
    struct Case
    {
        CPoint p;
        bool inside;
    };
    // {10,20} is the top-left corner and counts as inside, while {30,25} on the right edge and
    // {15,40} on the bottom edge count as outside.
    const Case cases[] = {{{10, 20}, true},  {{29.999, 39.999}, true}, {{30, 25}, false},
                          {{15, 40}, false}, {{9.999, 25}, false},     {{15, 19.999}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.x << "," << c.p.y;

    // Both pairs of sides are swapped, and normalize must swap them back into r and return the
    // rectangle, so the call can be compared directly.
    CRect m(30, 40, 10, 20);
    EXPECT_EQ(m.normalize(), r);
    CRect moved(r);
    // moveTo keeps the 20 x 20 size and places the top-left corner, so (10,20,30,40) becomes
    // (0,0,20,20).
    EXPECT_EQ(moved.moveTo(0, 0), CRect(0, 0, 20, 20));
    CRect inset(r);
    // inset(2,3) pulls each side inwards: left 10+2, top 20+3, right 30-2, bottom 40-3.
    EXPECT_EQ(inset.inset(2, 3), CRect(12, 23, 28, 37));
}

TEST(ValueTypes, ButtonStateMasks)
{
    // The expectations split the mixed flags: only kLButton counts as a button, only kShift and
    // kApple count as modifiers, and kDoubleClick is in neither.
    const CButtonState s(kLButton | kShift | kDoubleClick | kApple);
    EXPECT_EQ(s.getButtonState(), kLButton);
    EXPECT_EQ(s.getModifierState(), kShift | kApple);
    EXPECT_TRUE(s.isLeftButton());
    // isLeftButton is false once another button is held too, so it tests for the left button
    // alone.
    EXPECT_FALSE(CButtonState(kLButton | kRButton).isLeftButton());
    EXPECT_EQ(CButtonState(kButton4 | kButton5 | kMButton).getButtonState(), kButton4 | kButton5 | kMButton);
    // These checks pin the numeric values of the constants, so renumbering them fails here.
    EXPECT_EQ(kDoubleClick, 1024);
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, 3);
}

TEST(ValueTypes, TransformMapsAndInverts)
{
    const CGraphicsTransform quarter(0, 1, -1, 0, 10, 20); // x' = y + 10, y' = -x + 20
    // (3,4) maps to (4 + 10, -3 + 20) = (14,17).
    EXPECT_EQ(quarter.transform(CPoint(3, 4)), CPoint(14, 17));
    const CPoint back = quarter.inverse().transform(CPoint(14, 17));
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_NEAR(back.y, 4, 1e-12);
    const CGraphicsTransform shift = CGraphicsTransform().translate(5, 6);
    // The product applies shift first: the origin moved to (5,6) and then mapped by quarter must
    // equal quarter applied to (5,6).
    EXPECT_EQ((quarter * shift).transform(CPoint(0, 0)), quarter.transform(CPoint(5, 6)));
}

namespace
{
// Counts its own destruction in a caller's integer, so a test can see exactly when a view tree
// frees a view.
class Counted : public CView
{
  public:
    Counted(int& deaths) : CView(CRect(0, 0, 10, 10)), deaths(deaths) {}
    ~Counted() override { ++deaths; }
    // A reference, so the counter must outlive every Counted that refers to it.
    int& deaths;
};
} // namespace

TEST(References, ContainersOwnTheirChildren)
{
    int deaths = 0;
    auto container = owned(new CViewContainer(CRect(0, 0, 100, 100)));
    auto* kept = new Counted(deaths);
    auto* dropped = new Counted(deaths);
    container->addView(kept);
    container->addView(dropped);
    EXPECT_EQ(kept->getNbReference(), 1) << "addView takes over the caller's reference";
    EXPECT_FALSE(container->addView(kept)) << "a view has one parent";

    // Passing false removes without releasing, so the reference goes back to the test and kept
    // survives, while the default removal below releases dropped and kills it.
    EXPECT_TRUE(container->removeView(kept, false));
    EXPECT_EQ(kept->getNbReference(), 1) << "the caller now owns it";
    EXPECT_EQ(kept->getParentView(), nullptr);
    EXPECT_TRUE(container->removeView(dropped));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(container->removeView(dropped)) << "already gone";

    container->addView(kept);
    // kept was handed back to the container just above, so releasing the container brings deaths
    // to 2.
    container = nullptr; // releasing the container releases its children
    EXPECT_EQ(deaths, 2);
}

TEST(References, SharedPointerCountsAndCopies)
{
    int deaths = 0;
    auto a = owned(new Counted(deaths));
    EXPECT_EQ(a->getNbReference(), 1);
    {
        SharedPointer<CView> b(a);
        SharedPointer<CView> c;
        // Copy construction and copy assignment each add a reference, so a, b and c make 3.
        c = b;
        EXPECT_EQ(a->getNbReference(), 3);
        // The move hands b's reference to c and drops the one c held, so the count falls to 2.
        c = std::move(b);
        EXPECT_EQ(a->getNbReference(), 2);
    }
    // b and c have left scope, releasing what they held.
    EXPECT_EQ(a->getNbReference(), 1);
    a = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(References, FrameCloseReleasesFrameAndViews)
{
    int deaths = 0;
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr);
    // open with a null parent succeeds, and a second open is refused.
    ASSERT_TRUE(frame->open(nullptr));
    EXPECT_FALSE(frame->open(nullptr)) << "already open";
    // Neither view keeps a reference in the test, so close must free both for deaths to reach 2.
    frame->addView(new Counted(deaths));
    frame->setModalView(new Counted(deaths));
    frame->close(); // releases the frame itself
    EXPECT_EQ(deaths, 2);
}

TEST(References, CopiesStartWithOneReference)
{
    CView view(CRect(1, 2, 3, 4));
    // remember and the final forget form a pair, so the stack object's count ends where it began.
    view.remember();
    CView* copy = view.newCopy();
    EXPECT_EQ(copy->getNbReference(), 1);
    EXPECT_EQ(copy->getViewSize(), view.getViewSize());
    EXPECT_TRUE(copy->isTypeOf("CView"));
    // A plain CView does not report the name of the derived CViewContainer.
    EXPECT_FALSE(copy->isTypeOf("CViewContainer"));
    copy->forget();
    view.forget();
}

namespace
{

// Messages are compared by address, so a sender must pass this very pointer.
IdStringPtr kPing = "ping";

class Listener : public CBaseObject
{
  public:
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        lastSender = sender;
        if (message == kPing) // by pointer
            ++pings;
        if (onNotify)
            onNotify();
        return kMessageNotified;
    }
    CBaseObject* lastSender{nullptr};
    int pings{0};
    // Optional hook run on every notification, used to change the subject's dependents from inside
    // changed.
    std::function<void()> onNotify;
};

// Only joins the base object with the dependency mixin, so the tests drive IDependency unchanged.
class Subject : public CBaseObject, public IDependency
{
};

} // namespace

TEST(Dependencies, ChangedNotifiesByPointerAndSurvivesSelfRemoval)
{
    auto subject = owned(new Subject);
    Listener first, second;
    subject->addDependency(&first);
    subject->addDependency(&first); // once only
    subject->addDependency(&second);
    // first removes itself while changed is still walking the dependents, and the walk must still
    // reach second.
    first.onNotify = [&] { subject->removeDependency(&first); };
    subject->changed(kPing);
    EXPECT_EQ(first.pings, 1);
    EXPECT_EQ(second.pings, 1);
    EXPECT_EQ(second.lastSender, subject.get());

    char sameText[] = "ping"; // same text, another pointer: not this message
    subject->changed(sameText);
    EXPECT_EQ(second.pings, 1);
    EXPECT_EQ(first.pings, 1) << "removed itself";
    // Only second is left, which shows the duplicate add did not register first twice.
    EXPECT_EQ(subject->getNbDependents(), 1u);

    // A dependent that removes the next one: the removed one is not told.
    first.onNotify = nullptr;
    subject->addDependency(&first); // now after second
    // second now removes first, which comes after it, and first's count staying at 1 shows that
    // the removed dependent is skipped.
    second.onNotify = [&] { subject->removeDependency(&first); };
    subject->changed(kPing);
    EXPECT_EQ(first.pings, 1);
}
