/*
 * Paints one person as a soft-edged figure, seen from the front, from behind or in profile looking
 * west, at one step of a walk, and shrinks pictures by averaging blocks of pixels. Figure copies
 * the Look and works out every body mark (crown, head, shoulders, waist, hips, knees, ankles) from
 * the height and the Look's proportions in its constructor; Paint then hands over to FrontOrBack
 * or Side. Those two call the part painters in a fixed back-to-front order, so a later part covers
 * an earlier one. Each part builds masks with the Shapes member, combines them with Plus, Minus
 * and Within, and lays a colour through the Painter. The step only sets liftL_, liftR_ and
 * stride_, which the leg, arm and prop painters read, and the free Paint wraps a Figure used once.
 */
#include "tools/content/FigurePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/content/SoftShapes.h"

namespace figure {

// Named, as the rest of the builder's painters are.
namespace painting {

using soft::Minus;
using soft::Plus;
using soft::Within;

// Colours shared across the painters: kRim is passed to the outline in Paint, kGold marks trim,
// buckles, clasps and buttons, kBelt is the belt unless the over-garment is Trim, and kLinen is
// used only for the apron's bib.
const Rgba kRim = Rgb(0x1A1208);
const Rgba kGold = Rgb(0xD8B048);
const Rgba kBelt = Rgb(0x4A3018);
const Rgba kLinen = Rgb(0xE8DEC8);

// One person painted once: every mark is fixed at construction and Paint draws onto c_ without
// clearing it. A second Paint on the same object would paint the figure again over the first.
class Figure {
public:
    // Marks are y values measured down from crown_ = sole - t, because y grows downward on the
    // canvas. With height 100, head 1, breadth 1, girth 1, no stoop and a man: headRy_ 6.8, sy_
    // crown+17.8, sw_ 11.4, waistY_ crown+40, ww_ 7.2, hipY_ crown+50, hw_ 8, crotchY_ crown+53.5,
    // kneeY_ crown+74.5.
    Figure(const Look& look, View view, int step, int width, int height, float centre, float sole)
        : l_(look), view_(view), c_(width, height), s_(width, height), p_(c_), cx_(centre), sole_(sole) {
        // The body's marks as shares of the height, a grown person some seven heads tall; a woman's
        // shoulders a little narrower and her hips a little wider.
        const float t = l_.height;
        // The figure stands on sole and reaches t pixels above it, so everything below is crown_
        // plus a share of t.
        crown_ = sole_ - t;
        // The head is 2 * headRy_ tall: at height 100 that is 13.6, a little over seven heads to
        // the body. Its width is 0.8 of its height, so headRx_ is 5.44.
        headRy_ = t * 0.068f * l_.head;
        headRx_ = headRy_ * 0.8f;
        headCy_ = crown_ + headRy_ + l_.stoop * 2;
        chin_ = headCy_ + headRy_;
        mouthY_ = headCy_ + headRy_ * 0.56f;
        sy_ = crown_ + t * 0.178f;
        // Half the shoulder width: 11.4 for a man and 10 for a woman at height 100 and breadth 1.
        sw_ = t * (l_.woman ? 0.1f : 0.114f) * l_.breadth;
        waistY_ = crown_ + t * 0.4f;
        // Waist and hip half-widths both scale with girth. At height 100 a man gets 7.2 and 8, a
        // woman 6.2 and 9.
        ww_ = t * (l_.woman ? 0.062f : 0.072f) * l_.girth;
        hipY_ = crown_ + t * 0.5f;
        hw_ = t * (l_.woman ? 0.09f : 0.08f) * l_.girth;
        crotchY_ = crown_ + t * 0.535f;
        kneeY_ = crown_ + t * 0.745f;
        // The ankle sits 5 above the sole because the foot ellipses are centred at ankleY_ + 2
        // with a vertical radius near 3. Their bottoms then land about on the sole.
        ankleY_ = sole_ - 5;
        // Half-width of a long skirt's hem: 1.45 times the hip, so 11.6 for the man at height 100.
        hemW_ = hw_ * 1.45f;
        // Arm thickness follows the shoulders. The man at height 100 gets 0.44 * 11.4 = 5.016.
        armW_ = sw_ * (l_.woman ? 0.4f : 0.44f);
        // Half the body's thickness, used only in the profile. It follows whichever is larger,
        // girth or 0.9 of breadth: 6.6 at height 100 with both at 1.
        depth_ = t * 0.066f * std::max(l_.girth, l_.breadth * 0.9f);
        // The profile head sits 1 left of the body's centre, toward the face, since the side view
        // looks west; stoop pushes it further forward.
        hx_ = cx_ - 1 - l_.stoop * 3;
        // The profile head is narrower than the front head's height: 0.9 of headRy_, so 6.12 at
        // height 100.
        sideRx_ = headRy_ * 0.9f;
        // A step lifts one foot (front and back) or swings the legs apart (side); the arm on the other
        // side swings with it.
        liftL_ = step == 1 ? 4.0f : 0.0f;
        // Step 1 lifts the foot on the picture's left (side -1) by 4, step 2 the other. Any other
        // step leaves both feet down and stride_ at 0.
        liftR_ = step == 2 ? 4.0f : 0.0f;
        // In the profile the far foot goes stride_ ahead and the near foot stride_ behind, so step
        // 1 puts the far foot 10 forward and the near one 10 back.
        stride_ = step == 1 ? 10.0f : step == 2 ? -10.0f : 0.0f;
    }

    // Paints the whole figure and returns c_ by value. The Figure is spent afterwards, because
    // nothing resets the canvas.
    Canvas Paint() {
        if (view_ == View::Side)
            Side();
        else
            FrontOrBack(view_ == View::Front);
        // The outline comes after every layer, so it is drawn around the finished figure rather
        // than around one part.
        p_.Outline(kRim);
        return c_;
    }

private:
    // Every part goes through this wrapper. By default the mask is laid with round 2 and no
    // shadow.
    void Lay(const Canvas& m, Rgba colour, int round = 2, float shadow = 0.0f) { p_.Lay(m, colour, round, shadow); }
    // The default factor 0.72 is what darkens the far arm and leg in the profile.
    Rgba Dark(Rgba c, float f = 0.72f) const { return Shade(c, f); }
    // A Trim look wears a gold belt; every other look wears the plain belt colour.
    Rgba Belt() const { return l_.over == Over::Trim ? kGold : kBelt; }
    // Which way the person's right hand lies on the picture: to the left seen from the front.
    float RightSide(bool front) const { return front ? -1.0f : 1.0f; }
    // A staff or a spear stands upright in the right hand, the forearm raised to it.
    bool Upright() const {
        // With any of these four props FrontOrBack skips the arm on the right-hand side, because
        // DrawProp paints that arm itself with ArmAt, raised to the shaft. A prop added here that
        // DrawProp does not arm would leave the figure one-armed.
        return l_.prop == Prop::Staff || l_.prop == Prop::OrbStaff || l_.prop == Prop::Spear || l_.prop == Prop::Pick;
    }

    // ---- front and back ----

    void FrontOrBack(bool front) {
        // From the front the person's right hand is on the picture's left (-1); from behind the
        // picture is mirrored, so it is +1.
        const float right = RightSide(front);
        // Long hair, a scarf's fall and a hood's back must lie behind the body when the figure
        // faces us; from behind, DrawHair paints them over the body instead.
        if (front) BehindFront();
        // The cloak's back is laid before the legs in both views, and darker, so it shows only
        // where nothing in front covers it.
        if (l_.over == Over::Cloak) Lay(CloakBack(), Dark(l_.overColour, 0.8f), 3);
        // Legs, then skirt, then torso: the skirt hides the tops of the thighs and the torso hides
        // the skirt's waist.
        Legs();
        Skirt();
        Torso();
        // The garment goes on before the arms, so the arms hang over aprons, vests and waistcoats.
        if (front) {
            GarmentFront();
        } else {
            GarmentBack();
        }
        // Both arms are painted, except the one on the right-hand side when an upright prop will
        // paint it.
        for (float side : {-1.0f, 1.0f})
            if (!(Upright() && side == right)) Arm(side, front);
        // Wraps come after the arms, because shawls, furs and cloaks cover the shoulders and upper
        // arms.
        if (front) {
            WrapFront();
        } else {
            WrapBack();
        }
        // The prop comes after the wraps, so a staff's raised arm and a hammer's fist stay visible
        // over a cloak.
        if (l_.prop != Prop::None) DrawProp(right, front);
        // The neck is laid before the head so that the head covers the neck's top.
        Neck(front);
        Head(front);
        // Only the front view has a face and a beard; from behind, the hair covers the head.
        if (front) Face();
        if (front) BeardFront();
        // Hair is last, so it covers the top of the head, the ears and the brows' edges.
        DrawHair(front);
    }

    // What hangs behind a person seen from the front: long hair, a scarf's fall, the back of a cloak.
    void BehindFront() {
        // Paints the parts of hair or headwear that show behind the body when it faces us. Each is
        // darker than the same hair drawn in front.
        const float cx = cx_;
        switch (l_.style) {
        // A head-sized ellipse plus a trapezoid widening to 0.78 of the shoulders, 22 below the
        // shoulder line: the hair hanging down the back.
        case Hair::Long:
            Lay(Plus(s_.Ellipse(cx, headCy_, headRx_ + 2.2f, headRy_ + 2),
                     s_.Poly({{cx - headRx_ - 2.2f, headCy_}, {cx + headRx_ + 2.2f, headCy_},
                              {cx + sw_ * 0.78f, sy_ + 22}, {cx - sw_ * 0.78f, sy_ + 22}})),
                Dark(l_.hair, 0.85f), 3);
            break;
        // A slightly larger ellipse behind the head gives the braided hair its depth.
        case Hair::Braid: Lay(s_.Ellipse(cx, headCy_ - 0.5f, headRx_ + 1.6f, headRy_ + 1.4f), Dark(l_.hair, 0.85f), 3); break;
        case Hair::Scarf:
            // The scarf's fall: from the head's middle out to 0.75 of the shoulders, ending 7
            // below the shoulder line.
            Lay(s_.Poly({{cx - headRx_ - 3, headCy_}, {cx + headRx_ + 3, headCy_}, {cx + sw_ * 0.75f, sy_ + 7},
                         {cx - sw_ * 0.75f, sy_ + 7}}),
                Dark(l_.headwear, 0.8f), 3);
            break;
        // A small ellipse half a pixel under the crown, so the bun peeks over the top of the head.
        case Hair::Bun: Lay(s_.Ellipse(cx, crown_ + 0.5f, headRx_ * 0.62f, headRy_ * 0.42f), l_.hair, 2); break;
        case Hair::Hood:
            // The back of a peaked hood: 6 above the crown at the point, widening to just past the
            // shoulders 9 below their line.
            Lay(s_.Poly({{cx - headRx_ - 4, headCy_}, {cx, crown_ - 6}, {cx + headRx_ + 4, headCy_},
                         {cx + sw_ + 1, sy_ + 9}, {cx - sw_ - 1, sy_ + 9}}),
                Dark(l_.headwear, 0.7f), 3);
            break;
        case Hair::Tail:
            // RightSide(true) is -1, so the tail starts just inside the head's edge on the
            // picture's right and falls to 0.7 of the shoulder width on that side.
            Lay(s_.Limb({cx - RightSide(true) * (headRx_ - 1), headCy_ + 2}, {cx - RightSide(true) * (sw_ * 0.7f), sy_ + 16},
                        5.5f, 3),
                Dark(l_.hair, 0.85f), 2);
            break;
        default: break;
        }
    }

    // The cloak's back, from just above the shoulder line to 20 below the knee, 4 wider than the
    // long hem on each side. It is used in both views.
    Canvas CloakBack() const {
        const float cx = cx_;
        return s_.Poly({{cx - sw_ - 1, sy_ - 1}, {cx + sw_ + 1, sy_ - 1}, {cx + hemW_ + 4, kneeY_ + 20},
                        {cx - hemW_ - 4, kneeY_ + 20}});
    }

    // Paints both legs. A long skirt leaves only the feet to paint, while a tunic shows thighs,
    // shins, boots and feet.
    void Legs() {
        const float cx = cx_;
        for (float side : {-1.0f, 1.0f}) {
            // side -1 is the picture's left, so liftL_ belongs to that foot.
            const float lift = side < 0 ? liftL_ : liftR_;
            if (l_.longSkirt) {
                // Under a long skirt only the feet show, 4.6 either side of the centre and raised
                // by the lift.
                Lay(s_.Ellipse(cx + side * 4.6f, ankleY_ + 2 - lift, 4.3f, 3), l_.shoes, 1);
                continue;
            }
            // The joints move slightly inward toward the ankle: at hw_ 8 the hip is at ±4, the
            // knee at ±3.52 and the ankle at ±3.04.
            const Pt hip{cx + side * hw_ * 0.5f, hipY_ - 2};
            // The knee rises by half the lift, so a lifted leg bends instead of just sliding up.
            const Pt knee{cx + side * hw_ * 0.44f, kneeY_ - lift * 0.5f};
            const Pt ankle{cx + side * hw_ * 0.38f, ankleY_ - lift};
            // The thigh and shin taper from hw_ through 0.66 to 0.46 of it, in the bottom colour.
            Lay(Plus(s_.Limb(hip, knee, hw_ * 1.0f, hw_ * 0.66f), s_.Limb(knee, ankle, hw_ * 0.66f, hw_ * 0.46f)),
                l_.bottom, 2, 0.2f);
            // Boots to the middle of the shin, and the foot.
            Lay(Plus(s_.Limb({knee.x + side * 0.2f, kneeY_ + 11 - lift * 0.5f}, ankle, hw_ * 0.62f, hw_ * 0.52f),
                     s_.Ellipse(ankle.x + side * 0.6f, ankleY_ + 2 - lift, hw_ * 0.36f + 1.8f, 3.2f)),
                l_.shoes, 2, 0.2f);
        }
    }

    // Nine points: waist, hip, the hem at ±width, and a hem that bows 1.5 to 2 pixels lower toward
    // the centre. The callers pick the hem's height and half-width.
    std::vector<Pt> SkirtOutline(float hem, float width) const {
        const float cx = cx_;
        return {{cx - ww_, waistY_},           {cx - hw_ - 0.5f, hipY_},       {cx - width, hem},
                {cx - width * 0.5f, hem + 1.5f}, {cx, hem + 2},                {cx + width * 0.5f, hem + 1.5f},
                {cx + width, hem},              {cx + hw_ + 0.5f, hipY_},     {cx + ww_, waistY_}};
    }

    // A dress or robe to the ankles, or a tunic's skirt to the middle of the thigh.
    void Skirt() {
        // A long skirt ends half a pixel below the ankle at hemW_; a tunic's ends 9 below the
        // crotch at hw_ + 2. For the man at height 100 that is crown+62.5 at ±10.
        Canvas skirt = l_.longSkirt ? s_.Poly(SkirtOutline(ankleY_ + 0.5f, hemW_)) : s_.Poly(SkirtOutline(crotchY_ + 9, hw_ + 2));
        // The notches below are cut upward from the ankle line whether or not the skirt is long.
        if (l_.over == Over::Rags) {
            // A hem torn into tatters: notches cut up from the bottom.
            for (int k = -3; k <= 3; ++k) {
                // Seven notches, hemW_ / 3.5 apart. deep = 5 + (7k² + 3) mod 6 gives 8 for k 0, 9
                // for k ±1, 6 for k ±2 and 5 for k ±3, so the tatters are uneven but symmetric.
                const float x = cx_ + static_cast<float>(k) * hemW_ / 3.5f, deep = 5.0f + static_cast<float>((k * k * 7 + 3) % 6);
                // Each notch is a 5.2-wide triangle whose point rises to ankleY_ + 2 - deep,
                // removed from the skirt mask.
                skirt = Minus(skirt, s_.Poly({{x - 2.6f, ankleY_ + 4}, {x + 2.6f, ankleY_ + 4}, {x + 0.4f, ankleY_ + 2 - deep}}));
            }
        }
        // A long skirt is part of the lower garment (a dress or robe); a short one is the tunic's
        // own skirt, in the top's colour.
        const Rgba colour = l_.longSkirt ? l_.bottom : l_.top;
        Lay(skirt, colour, 3, 0.2f);
        // The strands are drawn only inside the skirt mask, in the skirt's colour darkened to 0.6.
        p_.Strands(skirt, {cx_, waistY_ - 30}, 1.35f, 1.79f, 150, 9, Dark(colour, 0.6f), 0.35f, 7);
        // Trim adds a gold band over the part of the skirt lower than 3 above the ankle.
        if (l_.over == Over::Trim) Lay(Within(skirt, s_.Below(ankleY_ - 3)), kGold, 1);
        // Mail must come after the skirt is laid, because Rings reads back the painted pixels.
        if (l_.over == Over::Mail) Rings(skirt);
    }

    // Mail: rows of small rings over what is painted inside the mask.
    void Rings(const Canvas& mask) {
        // Visits every pixel of the canvas once per call, and it is called for the skirt and the
        // torso separately.
        for (int y = 0; y < c_.Height(); ++y)
            for (int x = 0; x < c_.Width(); ++x) {
                const Rgba under = c_.Get(x, y);
                // Pixels less than half inside the mask, or not painted yet, are left alone, so
                // rings never float over empty canvas.
                if (soft::Cover(mask, x, y) < 0.5f || under.a == 0) continue;
                // Rows are 3 pixels high and columns 4 wide, shifted by 2 on odd rows. At y 4 (row
                // 1): x 2 gives col 0, a dark link edge; x 0 gives col 2, a highlight.
                const int row = y / 3, col = (x + (row % 2) * 2) % 4;
                // Each row's first line and each link's left column are darkened to 0.62. One
                // pixel per link, in the middle line, is lightened toward near-white by 0.35.
                if (y % 3 == 0 || col == 0) c_.Set(x, y, Shade(under, 0.62f));
                else if (y % 3 == 1 && col == 2) c_.Set(x, y, Mix(under, Rgb(0xF0F0F0), 0.35f));
            }
    }

    // Twelve points: a 10-wide neckline 4 above the shoulder line, shoulders at ±sw_, a taper to
    // ±ww_ at the waist and a base 4 below it that the skirt tucks under.
    Canvas TorsoShape() const {
        const float cx = cx_;
        return s_.Poly({{cx - 5, sy_ - 4},
                        {cx - sw_ + 3, sy_ - 1.5f},
                        {cx - sw_, sy_ + 4},
                        {cx - sw_ + 2.5f, sy_ + 16},
                        {cx - ww_, waistY_},
                        {cx - ww_ - 0.5f, waistY_ + 4},
                        {cx + ww_ + 0.5f, waistY_ + 4},
                        {cx + ww_, waistY_},
                        {cx + sw_ - 2.5f, sy_ + 16},
                        {cx + sw_, sy_ + 4},
                        {cx + sw_ - 3, sy_ - 1.5f},
                        {cx + 5, sy_ - 4}});
    }

    void Torso() {
        // The shape is built twice, once to lay it and once as the mask for mail.
        Lay(TorsoShape(), l_.top, 3, 0.25f);
        if (l_.over == Over::Mail) Rings(TorsoShape());
        // Men always wear a belt; women only with Trim, which also makes it gold through Belt().
        if (!l_.woman || l_.over == Over::Trim)
            Lay(s_.Poly({{cx_ - ww_ - 0.5f, waistY_}, {cx_ + ww_ + 0.5f, waistY_}, {cx_ + ww_ + 0.6f, waistY_ + 3.5f},
                         {cx_ - ww_ - 0.6f, waistY_ + 3.5f}}),
                Belt(), 1, 0.2f);
    }

    // An arm hanging at the side, swinging a little as the other foot lifts.
    void Arm(float side, bool front) {
        // Paints a hanging arm on one side with Arm's fixed shoulder, elbow and wrist points, so
        // the arm moves only with the walk.
        const float cx = cx_;
        // The arm swings with the opposite foot: side -1 reads liftR_. On step 2 the picture-left
        // wrist rises 3.2 from the front and 2.4 from behind.
        const float rise = (side < 0 ? liftR_ : liftL_) * (front ? 0.8f : 0.6f);
        // The shoulder sits 3.5 inside sw_, the elbow 0.5 outside it and the wrist 1.2 inside, so
        // the arm bows slightly away from the body. The elbow takes only 0.3 of the rise.
        const Pt shoulder{cx + side * (sw_ - 3.5f), sy_ + 3.5f};
        const Pt elbow{cx + side * (sw_ + 0.5f), waistY_ - 3 - rise * 0.3f};
        const Pt wrist{cx + side * (sw_ - 1.2f), crotchY_ - 5 - rise};
        ArmAt(shoulder, elbow, wrist);
    }

    // Paints an arm through three given points. Arm, DrawProp's upright props and the profile's
    // staff all draw arms this way.
    void ArmAt(Pt shoulder, Pt elbow, Pt wrist) {
        // A Trim sleeve flares at the cuff; others narrow. With armW_ 5.016 that is 6.27 against
        // 3.61.
        const float cuff = l_.over == Over::Trim ? armW_ * 1.25f : armW_ * 0.72f;
        // A dark seam round the sleeve first, so that an arm reads against clothes of its own colour.
        Lay(Plus(s_.Limb(shoulder, elbow, armW_ + 1.6f, armW_ * 0.86f + 1.6f),
                 s_.Limb(elbow, wrist, armW_ * 0.86f + 1.6f, (l_.bareForearms ? armW_ * 0.66f : cuff) + 1.6f)),
            Dark(l_.sleeve, 0.5f), 1);
        // The upper sleeve goes over the seam, which stays visible as a 1.6 rim.
        Lay(s_.Limb(shoulder, elbow, armW_, armW_ * 0.86f), l_.sleeve, 2, 0.3f);
        // Bare forearms taper to 0.66 of the arm in skin colour; otherwise the sleeve continues to
        // the cuff.
        Lay(s_.Limb(elbow, wrist, armW_ * 0.86f, l_.bareForearms ? armW_ * 0.66f : cuff),
            l_.bareForearms ? l_.skin : l_.sleeve, 2, 0.2f);
        // The hand is an ellipse 3 below the wrist, laid last so it caps the sleeve's end.
        Lay(s_.Ellipse(wrist.x, wrist.y + 3, armW_ * 0.42f, armW_ * 0.5f), l_.skin, 1, 0.2f);
    }

    // What is worn over the torso under the arms (seen from the front).
    void GarmentFront() {
        // Paints the garment worn over the torso and under the arms in the front view. A look
        // whose over-garment has no case here adds nothing.
        const float cx = cx_;
        const Rgba o = l_.overColour;
        switch (l_.over) {
        case Over::Apron: {
            // The apron's linen bib goes first, so the bodice and straps below can frame it.
            Lay(s_.Poly({{cx - 7, sy_ - 3}, {cx + 7, sy_ - 3}, {cx + 5, sy_ + 8}, {cx - 5, sy_ + 8}}), kLinen, 2);
            // The apron's skirt hangs from just below the waist to 10 below the knee, at 0.72 of
            // the long hem's width.
            const Canvas skirt = s_.Poly({{cx - ww_ - 1, waistY_ + 1}, {cx + ww_ + 1, waistY_ + 1},
                                          {cx + hemW_ * 0.72f, kneeY_ + 10}, {cx - hemW_ * 0.72f, kneeY_ + 10}});
            Lay(skirt, o, 2, 0.25f);
            p_.Strands(skirt, {cx, waistY_ - 20}, 1.4f, 1.74f, 90, 6, Dark(o, 0.75f), 0.4f, 17);
            // The bodice, from 9 below the shoulder line to the waist, covers the bib's lower
            // edge.
            Lay(s_.Poly({{cx - 6.5f, sy_ + 9}, {cx + 6.5f, sy_ + 9}, {cx + ww_, waistY_ + 2}, {cx - ww_, waistY_ + 2}}), o, 2,
                0.2f);
            for (float side : {-1.0f, 1.0f})
                Lay(s_.Stroke({cx + side * 6, sy_ + 9.5f}, {cx + side * (sw_ - 5), sy_ + 0.5f}, 2.4f), o, 1);
            Lay(s_.Stroke({cx - ww_, waistY_ + 1.5f}, {cx + ww_, waistY_ + 1.5f}, 2), Dark(o, 0.85f), 1);
            break;
        }
        case Over::Jerkin: {
            // The vest minus a narrow opening from the neckline down to 7 above the waist, so the
            // top's colour shows down the middle.
            const Canvas vest = Minus(s_.Poly({{cx - 6, sy_ - 3},
                                               {cx - sw_ + 4, sy_ - 0.5f},
                                               {cx - sw_ + 3, sy_ + 14},
                                               {cx - ww_ - 0.5f, waistY_},
                                               {cx - hw_ - 1.5f, hipY_ + 6},
                                               {cx + hw_ + 1.5f, hipY_ + 6},
                                               {cx + ww_ + 0.5f, waistY_},
                                               {cx + sw_ - 3, sy_ + 14},
                                               {cx + sw_ - 4, sy_ - 0.5f},
                                               {cx + 6, sy_ - 3}}),
                                      s_.Poly({{cx - 3.5f, sy_ - 3}, {cx + 3.5f, sy_ - 3}, {cx + 1.2f, waistY_ - 7},
                                               {cx - 1.2f, waistY_ - 7}}));
            Lay(vest, o, 2, 0.3f);
            p_.Strands(vest, {cx, sy_ - 30}, 1.2f, 1.95f, 110, 10, Dark(o, 0.7f), 0.3f, 27);
            for (int k = 0; k < 4; ++k) {  // the lacing across the opening
                // The lacing crosses start 1 below the shoulder line and come every 5.5 pixels
                // (sy_+1, +6.5, +12, +17.5), each 6 wide and 3 tall.
                const float y = sy_ + 1 + 5.5f * static_cast<float>(k);
                c_.Line({cx - 3, y}, {cx + 3, y + 3}, 1, Rgb(0x3A2414));
                c_.Line({cx + 3, y}, {cx - 3, y + 3}, 1, Rgb(0x4A2E18));
            }
            // A jerkin's belt is always the plain belt colour, with a gold buckle disc, whatever
            // Belt() would say.
            Lay(s_.Poly({{cx - ww_ - 1, waistY_}, {cx + ww_ + 1, waistY_}, {cx + ww_ + 1.2f, waistY_ + 3.5f},
                         {cx - ww_ - 1.2f, waistY_ + 3.5f}}),
                kBelt, 1, 0.2f);
            c_.Disc(cx, waistY_ + 1.8f, 1.3f, kGold);
            break;
        }
        case Over::SmithApron: {
            // A smith's bib runs from 10 below the shoulder line to 2 below the knee, widest at
            // the hips.
            const Canvas bib = s_.Poly({{cx - 7.5f, sy_ + 10},
                                        {cx + 7.5f, sy_ + 10},
                                        {cx + ww_ + 2, waistY_},
                                        {cx + hw_ + 1.5f, kneeY_ + 2},
                                        {cx - hw_ - 1.5f, kneeY_ + 2},
                                        {cx - ww_ - 2, waistY_}});
            Lay(bib, o, 2, 0.35f);
            p_.Strands(bib, {cx, sy_ - 10}, 1.4f, 1.74f, 120, 8, Dark(o, 0.7f), 0.4f, 37);
            for (float side : {-1.0f, 1.0f}) {
                // The straps run from the bib's top corners up to the neckline, each ending in a
                // small metal disc.
                Lay(s_.Stroke({cx + side * 7, sy_ + 10.5f}, {cx + side * 4.5f, sy_ - 3}, 2.6f), o, 1);
                c_.Disc(cx + side * 6.3f, sy_ + 11.5f, 0.9f, Rgb(0xB8C0C8));
            }
            Lay(s_.Stroke({cx - ww_ - 1.5f, waistY_ + 1}, {cx + ww_ + 1.5f, waistY_ + 1}, 1.8f), Dark(o, 0.8f), 1);
            // The soot is a wash rather than a laid shape, so the apron's colour still shows under
            // it.
            p_.Wash(s_.Ellipse(cx - 3, waistY_ + 10, 5, 6), Rgb(0x2A2018), 0.3f, 2);  // soot
            break;
        }
        case Over::Waistcoat: {
            // Two panels, each starting 4 off the centre and closing to 1 to 1.2 off it below, so
            // a thin strip of the top shows between them.
            for (float side : {-1.0f, 1.0f}) {
                const Canvas panel = s_.Poly({{cx + side * 4, sy_ - 2.5f},
                                              {cx + side * (sw_ - 4), sy_ - 0.5f},
                                              {cx + side * (sw_ - 3), sy_ + 14},
                                              {cx + side * (ww_ + 0.5f), waistY_ + 3},
                                              {cx + side * 1, waistY_ + 6},
                                              {cx + side * 1.2f, sy_ + 9}});
                Lay(panel, o, 2, 0.3f);
            }
            // Three gold buttons down the picture-left panel, at sy_ + 12, 18.5 and 25.
            for (int k = 0; k < 3; ++k) c_.Disc(cx - 2.2f, sy_ + 12 + 6.5f * static_cast<float>(k), 1.0f, kGold);
            break;
        }
        case Over::Rags:
            // Two washes stain the clothes; a cord ties the waist with one end hanging 16 below
            // it.
            p_.Wash(s_.Ellipse(cx + 4, waistY_ + 22, 5, 9), Rgb(0x1A1614), 0.35f, 2);
            p_.Wash(s_.Ellipse(cx - 6, sy_ + 12, 4, 5), Rgb(0x1A1614), 0.3f, 2);
            Lay(s_.Stroke({cx - ww_, waistY_ + 1}, {cx + ww_, waistY_ + 1}, 1.6f), Rgb(0x8A7A5A), 1);
            Lay(s_.Limb({cx + 2, waistY_ + 1.5f}, {cx + 3.5f, waistY_ + 16}, 1.6f, 1.2f), Rgb(0x8A7A5A), 1);
            break;
        case Over::Trim:
            // A gold V from the neckline meets at 9 below the shoulder line, above a wash and a
            // small ellipse at sy_ + 11.
            for (float side : {-1.0f, 1.0f}) Lay(s_.Stroke({cx + side * 5, sy_ - 3}, {cx, sy_ + 9}, 1.5f), kGold, 1);
            p_.Wash(s_.Ellipse(cx, sy_ + 11, 4.5f, 4.5f), Rgb(0x90C8FF), 0.7f, 2);
            Lay(s_.Ellipse(cx, sy_ + 11, 1.7f, 2), Rgb(0x70A8F0), 1);
            break;
        default: break;
        }
    }

    // Paints the garment's back in the rear view. The apron kinds show only their straps and tie,
    // since the bib faces away.
    void GarmentBack() {
        const float cx = cx_;
        const Rgba o = l_.overColour;
        switch (l_.over) {
        case Over::Apron:
        case Over::SmithApron:
            // The straps crossed over the back and the tie at the waist.
            for (float side : {-1.0f, 1.0f})
                Lay(s_.Stroke({cx + side * (sw_ - 5), sy_ + 0.5f}, {cx - side * (ww_ - 1), waistY_}, 2.4f), o, 1, 0.2f);
            // The tie across the waist, over the point where the crossed straps end.
            Lay(s_.Stroke({cx - ww_ - 0.5f, waistY_ + 1.5f}, {cx + ww_ + 0.5f, waistY_ + 1.5f}, 2.2f), o, 1, 0.2f);
            // The bow's two loops, either side of the centre.
            Lay(Plus(s_.Ellipse(cx - 2.6f, waistY_ + 1.8f, 2.4f, 1.6f), s_.Ellipse(cx + 2.6f, waistY_ + 1.8f, 2.4f, 1.6f)),
                o, 1, 0.2f);
            // The bow's two tails, hanging 8 to 9 below the waist at slightly different angles.
            Lay(Plus(s_.Stroke({cx - 0.5f, waistY_ + 2}, {cx - 2, waistY_ + 10}, 1.6f),
                     s_.Stroke({cx + 0.5f, waistY_ + 2}, {cx + 2.5f, waistY_ + 9}, 1.6f)),
                o, 1);
            break;
        case Over::Jerkin:
        case Over::Waistcoat: {
            // A jerkin's back reaches 6 below the hips at hw_ + 1.5; a waistcoat's stops 3 below
            // the waist at ww_ + 0.5.
            const float hem = l_.over == Over::Jerkin ? hipY_ + 6 : waistY_ + 3;
            const float low = l_.over == Over::Jerkin ? hw_ + 1.5f : ww_ + 0.5f;
            const Canvas back = s_.Poly({{cx - 6, sy_ - 3}, {cx - sw_ + 4, sy_ - 0.5f}, {cx - sw_ + 3, sy_ + 14},
                                         {cx - ww_ - 0.5f, waistY_}, {cx - low, hem}, {cx + low, hem},
                                         {cx + ww_ + 0.5f, waistY_}, {cx + sw_ - 3, sy_ + 14}, {cx + sw_ - 4, sy_ - 0.5f},
                                         {cx + 6, sy_ - 3}});
            Lay(back, o, 2, 0.3f);
            // A centre seam, darkened to 0.6, from just under the shoulder line to the hem.
            c_.Line({cx, sy_ + 2}, {cx, hem - 1}, 0.8f, Dark(o, 0.6f));  // the seam
            if (l_.over == Over::Jerkin)
                Lay(s_.Poly({{cx - ww_ - 1, waistY_}, {cx + ww_ + 1, waistY_}, {cx + ww_ + 1.2f, waistY_ + 3.5f},
                             {cx - ww_ - 1.2f, waistY_ + 3.5f}}),
                    kBelt, 1, 0.2f);
            break;
        }
        case Over::Trim:
            // Trim shows only a gold line across the shoulders from behind.
            Lay(s_.Stroke({cx - sw_ + 4, sy_ - 1}, {cx + sw_ - 4, sy_ - 1}, 1.4f), kGold, 1);
            break;
        default: break;
        }
    }

    // Shawls and cloaks go over the arms.
    void WrapFront() {
        // Paints what is worn over the arms in the front view: shawl, wrap, fur or cloak.
        const float cx = cx_;
        const Rgba o = l_.overColour;
        // Cut out of the shawl and the fur, so that the neck and its opening show above them.
        const Canvas neck = s_.Ellipse(cx, sy_ - 4.5f, 5, 4);
        switch (l_.over) {
        case Over::Shawl: {
            // The shawl falls to a point 29 below the shoulder line at the centre, just past the
            // shoulders on each side.
            const Canvas shawl = Minus(s_.Poly({{cx - 5, sy_ - 3.5f},
                                                {cx - sw_ - 1.5f, sy_ + 1},
                                                {cx - sw_ - 1.8f, sy_ + 21},
                                                {cx - 3, sy_ + 27},
                                                {cx, sy_ + 29},
                                                {cx + 3, sy_ + 27},
                                                {cx + sw_ + 1.8f, sy_ + 21},
                                                {cx + sw_ + 1.5f, sy_ + 1},
                                                {cx + 5, sy_ - 3.5f}}),
                                       neck);
            Lay(shawl, o, 3, 0.35f);
            p_.Strands(shawl, {cx, sy_ - 8}, 0.5f, 2.6f, 40, 30, Dark(o, 0.65f), 0.45f, 47, 0.8f);
            break;
        }
        case Over::Wrap: {
            // The wrap reaches 3 below the waist and has a deep V cut from 5 above to 8 below the
            // shoulder line.
            const Canvas wrap = Minus(s_.Poly({{cx - 5, sy_ - 3.5f},
                                               {cx - sw_ - 2, sy_ + 1},
                                               {cx - sw_ - 2.5f, sy_ + 25},
                                               {cx - ww_ - 1.5f, waistY_ + 3},
                                               {cx + ww_ + 1.5f, waistY_ + 3},
                                               {cx + sw_ + 2.5f, sy_ + 25},
                                               {cx + sw_ + 2, sy_ + 1},
                                               {cx + 5, sy_ - 3.5f}}),
                                      s_.Poly({{cx - 5.5f, sy_ - 5}, {cx + 5.5f, sy_ - 5}, {cx, sy_ + 8}}));
            Lay(wrap, o, 3, 0.35f);
            // The end that hangs down her left side, and the fold where the two sides cross.
            const Canvas end = s_.Poly({{cx + ww_ - 2, waistY_ - 3}, {cx + ww_ + 5, waistY_ - 1},
                                        {cx + hw_ + 2.5f, hipY_ + 9}, {cx + hw_ - 3, hipY_ + 10}});
            Lay(end, o, 2, 0.3f);
            // The strands run over the wrap and its end together, in a colour mixed 0.3 toward a
            // lighter tint.
            p_.Strands(Plus(wrap, end), {cx - 20, sy_ - 10}, 0.6f, 1.4f, 70, 14, Mix(o, Rgb(0xA0C090), 0.3f), 0.35f, 57);
            // The fold line runs from the V's lowest point down to the waist on the end's side.
            c_.Line({cx - 4, sy_ + 8}, {cx + ww_, waistY_}, 1, Dark(o, 0.6f));
            Lay(s_.Ellipse(cx, sy_ - 0.5f, 1.2f, 1.4f), Rgb(0xA02A3A), 1);  // the garnet at her throat
            Lay(s_.Ellipse(cx - 6.5f, sy_ + 10, 2.4f, 2.1f), kGold, 1, 0.3f);  // the brooch
            break;
        }
        case Over::Fur: {
            std::vector<Pt> edge = {{cx - 5, sy_ - 4}, {cx - sw_ - 3, sy_ + 1}};
            for (int k = 0; k <= 12; ++k) {  // a shaggy lower edge, longest at the shoulders
                const float t = static_cast<float>(k) / 12.0f, x = cx - sw_ - 3 + t * (2 * sw_ + 6);
                // At k 0 and 12 (t 0 and 1) the drop is 15. At k 6 it is 11. Odd k add 3.5, so k 1
                // drops about 17.8: a jagged edge that is deepest toward the shoulders.
                const float drop = 11 + 4 * std::fabs(2 * t - 1) + (k % 2 ? 3.5f : 0.0f);
                edge.push_back({x, sy_ + drop});
            }
            // The edge returns up the far shoulder to the neckline, closing the polygon.
            edge.push_back({cx + sw_ + 3, sy_ + 1});
            edge.push_back({cx + 5, sy_ - 4});
            const Canvas fur = Minus(s_.Poly(edge), neck);
            Lay(fur, o, 3, 0.35f);
            // Two passes of strands, one dark and one light, give the fur its texture.
            p_.Strands(fur, {cx, sy_ - 14}, 0.6f, 2.55f, 34, 60, Dark(o, 0.6f), 0.5f, 241, 0.8f);
            p_.Strands(fur, {cx, sy_ - 14}, 0.65f, 2.5f, 32, 40, Mix(o, Rgb(0xFFFFFF), 0.4f), 0.4f, 242, 0.7f);
            Lay(s_.Ellipse(cx, sy_ + 1, 2.2f, 2.2f), Rgb(0xE8E0C8), 1);  // a tooth on a thong
            break;
        }
        case Over::Cloak: {
            for (float side : {-1.0f, 1.0f}) {
                // Each cloak panel hangs from the neckline past the shoulder to about 17 below the
                // knee. It leaves an opening down the front between the two inner edges.
                const Canvas panel = s_.Poly({{cx + side * 4.5f, sy_ - 3.5f},
                                              {cx + side * (sw_ + 2), sy_ + 1},
                                              {cx + side * (sw_ + 3.5f), kneeY_ + 16},
                                              {cx + side * (ww_ + 1), kneeY_ + 18},
                                              {cx + side * 5.5f, sy_ + 8}});
                Lay(panel, o, 3, 0.35f);
                // The two panels get slightly different spans, so their folds do not mirror
                // exactly.
                p_.Strands(panel, {cx + side * 6, sy_ - 20}, side < 0 ? 1.7f : 1.25f, side < 0 ? 1.9f : 1.45f, 150,
                           6, Dark(o, 0.65f), 0.4f, 67);
            }
            c_.Disc(cx, sy_ - 1.5f, 1.6f, kGold);  // the clasp
            break;
        }
        default: break;
        }
    }

    // Paints the wraps' backs in the rear view, over the arms already laid.
    void WrapBack() {
        const float cx = cx_;
        const Rgba o = l_.overColour;
        switch (l_.over) {
        case Over::Shawl:
        case Over::Wrap: {
            // A wrap's back comes to a point 2 below the hips, a shawl's 2 below the waist.
            const float point = l_.over == Over::Wrap ? hipY_ + 2 : waistY_ + 2;
            const Canvas back = s_.Poly({{cx - 5, sy_ - 3.5f}, {cx - sw_ - 1.8f, sy_ + 1}, {cx - sw_ - 2, sy_ + 21},
                                         {cx, point}, {cx + sw_ + 2, sy_ + 21}, {cx + sw_ + 1.8f, sy_ + 1},
                                         {cx + 5, sy_ - 3.5f}});
            Lay(back, o, 3, 0.35f);
            p_.Strands(back, {cx, sy_ - 12}, 0.9f, 2.25f, 60, 22, Dark(o, 0.65f), 0.4f, 77, 0.8f);
            break;
        }
        case Over::Fur: {
            // The fur's back is a smooth shape to 22 below the shoulder line; only the front has
            // the jagged edge.
            const Canvas fur = s_.Poly({{cx - 5, sy_ - 4}, {cx - sw_ - 3, sy_ + 1}, {cx - sw_ - 2, sy_ + 16}, {cx, sy_ + 22},
                                        {cx + sw_ + 2, sy_ + 16}, {cx + sw_ + 3, sy_ + 1}, {cx + 5, sy_ - 4}});
            Lay(fur, o, 3, 0.35f);
            p_.Strands(fur, {cx, sy_ - 14}, 0.6f, 2.55f, 40, 60, Dark(o, 0.6f), 0.5f, 243, 0.8f);
            break;
        }
        case Over::Cloak: {
            // The cloak's back, laid in full colour over the darker CloakBack from FrontOrBack,
            // reaching the same 20 below the knee.
            const Canvas back = s_.Poly({{cx - 5, sy_ - 4}, {cx - sw_ - 2, sy_ + 1}, {cx - hemW_ - 4, kneeY_ + 20},
                                         {cx + hemW_ + 4, kneeY_ + 20}, {cx + sw_ + 2, sy_ + 1}, {cx + 5, sy_ - 4}});
            Lay(back, o, 3, 0.35f);
            p_.Strands(back, {cx, sy_ - 30}, 1.3f, 1.84f, 160, 10, Dark(o, 0.65f), 0.4f, 87);
            break;
        }
        default: break;
        }
    }

    // The smith's hammer hangs from his right hand; the elder leans on a staff in his.
    void DrawProp(float right, bool front) {
        const float cx = cx_;
        if (l_.prop == Prop::Hammer) {
            // The same rise as Arm gives the right-hand side, so the hand here lands exactly where
            // that arm's hand ellipse was: Arm's wrist at crotchY_ - 5 - rise, plus 3.
            const float rise = (right < 0 ? liftR_ : liftL_) * (front ? 0.8f : 0.6f);
            const Pt hand{cx + right * (sw_ - 1.2f), crotchY_ - 2 - rise};
            // The handle runs from 2 above the hand to 17 below it and the head sits 15 to 21
            // below. The fist is laid again last, so it closes over the handle.
            Lay(s_.Limb({hand.x, hand.y - 2}, {hand.x + right * 0.5f, hand.y + 17}, 2.6f, 2.6f), Rgb(0x7A4E2A), 1);
            Lay(s_.Poly({{hand.x - 5, hand.y + 15}, {hand.x + 5, hand.y + 15}, {hand.x + 5, hand.y + 21},
                         {hand.x - 5, hand.y + 21}}),
                Rgb(0x4A4E55), 1, 0.2f);
            Lay(s_.Ellipse(hand.x, hand.y, armW_ * 0.45f, armW_ * 0.52f), l_.skin, 1, 0.2f);
            return;
        }
        if (l_.prop == Prop::Bow) {
            // A long bow in the left hand, hanging at the side.
            const float x = cx - right * (sw_ + 1.5f), top = sy_ - 14, bottom = kneeY_ + 6;
            for (int k = 0; k < 10; ++k) {
                const float t0 = static_cast<float>(k) / 10, t1 = static_cast<float>(k + 1) / 10;
                // Points along the bow bow outward by 7 * sin(pi t): nothing at the tips, 7 at the
                // middle, away from the body.
                auto at = [&](float t) {
                    return Pt{x - right * 7.0f * std::sin(t * 3.14159f), top + (bottom - top) * t};
                };
                // Ten tapered segments whose width is 2.6 - |t - 0.5|: 2.1 at the tips and 2.6 at
                // the grip.
                Lay(s_.Limb(at(t0), at(t1), 2.6f - std::fabs(t0 - 0.5f), 2.6f - std::fabs(t1 - 0.5f)), Rgb(0x7A4E2A), 1);
            }
            // The string is a straight line between the tips.
            c_.Line({x, top}, {x, bottom}, 0.7f, Rgb(0xE0E0D0));
            // The left hand is laid over the bow at crotch height, 1.5 into the bow's curve.
            Lay(s_.Ellipse(x - right * 1.5f, crotchY_ - 2, armW_ * 0.45f, armW_ * 0.52f), l_.skin, 1, 0.2f);
            return;
        }
        // The shaft stands 2.5 beyond the shoulder on the right-hand side.
        const float x = cx + right * (sw_ + 2.5f);
        const Rgba wood = l_.prop == Prop::Spear ? Rgb(0x8A6A42) : Rgb(0x6A4A2A);
        // A pick's shaft is short, from 12 above the shoulder line to 4 below the crotch. The
        // others run from 8 above the crown to the sole, so 108 long at height 100.
        const float top = l_.prop == Prop::Pick ? sy_ - 12 : crown_ - 8;
        const float bottom = l_.prop == Prop::Pick ? crotchY_ + 4 : sole_;
        // The shaft tapers from 3.2 to 2.8 and leans half a pixel outward at its foot.
        Lay(s_.Limb({x, top}, {x + right * 0.5f, bottom}, 3.2f, 2.8f), wood, 1, 0.2f);
        switch (l_.prop) {
        case Prop::OrbStaff:
            // The orb: a wide wash of radius 9 as a halo, the orb of radius 3.6 on top, and a
            // small disc up and to the left.
            p_.Wash(s_.Ellipse(x, top - 2, 9, 9), Rgb(0xA8D8FF), 0.6f, 3);
            Lay(s_.Ellipse(x, top - 2, 3.6f, 3.6f), Rgb(0x8AC8FF), 1);
            c_.Disc(x - 1, top - 3.2f, 1.2f, Rgb(0xF0FAFF));
            break;
        case Prop::Spear:
            // A diamond blade from 17 above the shaft's top to 1 below it, then a short limb
            // hanging from just under it toward the body.
            Lay(s_.Poly({{x, top - 17}, {x + 3.2f, top - 8}, {x, top + 1}, {x - 3.2f, top - 8}}), Rgb(0xC8CCD4), 1, 0.2f);
            Lay(s_.Limb({x, top + 2}, {x - right * 2.5f, top + 12}, 2.2f, 1.4f), Rgb(0xB03A2A), 1);
            break;
        case Prop::Pick:
            // The pick's head lies across the top of the shaft, 22 wide.
            Lay(s_.Poly({{x - 11, top + 1}, {x - 4, top - 3}, {x + 4, top - 3}, {x + 11, top + 1}, {x + 4, top + 1},
                         {x - 4, top + 1}}),
                Rgb(0x6A6E76), 1, 0.25f);
            break;
        // Any other upright prop gets a knob on its top.
        default: Lay(s_.Ellipse(x, top, 2.6f, 2.6f), Rgb(0x5A3A1E), 1); break;
        }
        // The raised arm: the elbow 1.5 beyond the shoulder and 17 below its line, the wrist at
        // the shaft 8 above the waist, so the hand ellipse grips the shaft.
        ArmAt({cx + right * (sw_ - 3.5f), sy_ + 3.5f}, {cx + right * (sw_ + 1.5f), sy_ + 17}, {x, waistY_ - 8});
    }

    void Neck(bool front) {
        // The neck runs from 4 above the chin to just under the shoulder line and widens slightly
        // downward. Its skin is darkened to 0.85, so the head reads in front of it.
        Lay(s_.Limb({cx_, chin_ - 4}, {cx_, sy_ + 1}, headRx_ * 0.95f, headRx_ * 1.05f), Dark(l_.skin, 0.85f), 2, 0.2f);
        // A collar is painted only for a waistcoat seen from the front, over the neck's base.
        if (front && l_.over == Over::Waistcoat)  // his shirt's collar
            Lay(s_.Poly({{cx_ - 4.5f, sy_ - 4}, {cx_ + 4.5f, sy_ - 4}, {cx_ + 2.5f, sy_ + 2}, {cx_, sy_ + 4},
                         {cx_ - 2.5f, sy_ + 2}}),
                Rgb(0xE0D8C8), 1, 0.2f);
    }

    // The skull plus a narrower jaw ellipse lower down. Head lays it, and the stubble and the
    // hood's shadow use it as a mask.
    Canvas HeadShape() const {
        return Plus(s_.Ellipse(cx_, headCy_ - 0.8f, headRx_, headRy_ - 0.6f),
                    s_.Ellipse(cx_, headCy_ + 1.5f, headRx_ * 0.8f, headRy_ - 1.4f));
    }

    // The ears are laid before the head, so the head covers their inner edge.
    void Head(bool front) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = cx_ + side * headRx_;
            // Pointed ears reach 6.5 out and 8.5 up from the side of the head; the others are
            // small ellipses just below the eye line.
            if (l_.pointedEars)  // long ears that sweep up and out to a point
                Lay(s_.Poly({{x - side * 1.2f, headCy_ - 1.5f}, {x + side * 6.5f, headCy_ - 8.5f}, {x + side * 2.2f, headCy_ + 4.5f},
                             {x - side * 0.8f, headCy_ + 4}}),
                    Dark(l_.skin, 0.92f), 1, 0.2f);
            else
                Lay(s_.Ellipse(x, headCy_ + 1, 1.8f, 2.8f), Dark(l_.skin, 0.9f), 1);
        }
        Lay(HeadShape(), l_.skin, 3, 0.3f);
        // Cheek washes for women seen from the front, at half the head's width either side, 3.5
        // below the head's centre.
        if (front && l_.woman) {
            for (float side : {-1.0f, 1.0f})
                p_.Wash(s_.Ellipse(cx_ + side * headRx_ * 0.5f, headCy_ + 3.5f, 2, 1.5f), Rgb(0xE07060), 0.25f, 1);
        }
    }

    void Face() {
        // The eyes sit 0.3 below the head's centre; the mouth line comes from mouthY_, 0.56 of
        // headRy_ below it.
        const float cx = cx_, ey = headCy_ + 0.3f;
        // With a bald or elder style the brows take the beard's colour; otherwise they are a
        // darker shade of the hair.
        const Rgba brow = l_.style == Hair::Bald || l_.style == Hair::Elder ? l_.beardColour : Dark(l_.hair, 0.85f);
        for (float side : {-1.0f, 1.0f}) {
            // The eyes are 0.4 of the head's half-width off centre: ±2.18 at height 100.
            const float x = cx + side * headRx_ * 0.4f;
            c_.Disc(x, ey, 1.15f, l_.eyes);
            c_.Line({x - 1.8f, ey - 2.5f}, {x + 1.8f, ey - 2.7f}, l_.woman ? 0.8f : 1.2f, brow);
        }
        const Rgba shade = Dark(l_.skin, 0.7f);
        // The nose is a short line in shaded skin at alpha 160, so it stays faint.
        c_.Line({cx + 0.6f, ey + 1.2f}, {cx + 1, ey + 4.2f}, 1, Rgba{shade.r, shade.g, shade.b, 160});
        c_.Line({cx - 2.1f, mouthY_}, {cx + 2.1f, mouthY_}, l_.woman ? 1.2f : 1.0f, l_.lips);
    }

    void BeardFront() {
        const float cx = cx_;
        const Rgba b = l_.beardColour;
        // Cut out of every full, long and braided beard, so that the lips stay visible.
        const Canvas mouth = s_.Ellipse(cx, mouthY_ + 0.3f, 2.4f, 1.2f);
        switch (l_.beard) {
        case Beard::Stubble:
            // Stubble is a wash over the head below 3 under its centre.
            p_.Wash(Within(HeadShape(), s_.Below(headCy_ + 3)), b, 0.35f, 1);
            // The mouth line is drawn again over the wash, which would otherwise dull it.
            c_.Line({cx - 2.1f, mouthY_}, {cx + 2.1f, mouthY_}, 1.0f, l_.lips);
            break;
        case Beard::Full: {
            // The lower half of an ellipse slightly wider than the head, plus a chin ellipse below
            // it.
            const Canvas beard = Minus(Plus(Within(s_.Ellipse(cx, headCy_ + 1.5f, headRx_ + 0.7f, headRy_), s_.Below(headCy_ + 1.5f)),
                                            s_.Ellipse(cx, chin_ + 1.5f, headRx_ * 0.78f, headRy_ * 0.55f)),
                                       mouth);
            Lay(beard, b, 2, 0.3f);
            p_.Strands(beard, {cx, headCy_ - 6}, 1.1f, 2.05f, 30, 16, Mix(b, Rgb(0x8A6A4A), 0.4f), 0.45f, 97);
            // The moustache: two lobes just above the mouth, lighter than the beard (Shade 1.2).
            Lay(Plus(s_.Ellipse(cx - 2.2f, mouthY_ - 1.4f, 2.6f, 1.2f), s_.Ellipse(cx + 2.2f, mouthY_ - 1.4f, 2.6f, 1.2f)),
                Shade(b, 1.2f), 1);
            break;
        }
        case Beard::Long: {
            // Like the full beard, but with a point that reaches 21 below the shoulder line.
            const Canvas beard = Minus(Plus(Within(s_.Ellipse(cx, headCy_ + 1.5f, headRx_ + 0.5f, headRy_), s_.Below(headCy_ + 2)),
                                            s_.Poly({{cx - headRx_ * 0.85f, chin_ - 3}, {cx + headRx_ * 0.85f, chin_ - 3},
                                                     {cx + 4.5f, sy_ + 14}, {cx, sy_ + 21}, {cx - 4.5f, sy_ + 14}})),
                                       mouth);
            Lay(beard, b, 2, 0.35f);
            p_.Strands(beard, {cx, headCy_ - 8}, 1.3f, 1.84f, 45, 18, Dark(b, 0.75f), 0.5f, 107);
            Lay(Plus(s_.Ellipse(cx - 2.3f, mouthY_ - 1.3f, 2.8f, 1.2f), s_.Ellipse(cx + 2.3f, mouthY_ - 1.3f, 2.8f, 1.2f)),
                b, 1);
            break;
        }
        case Beard::Braided: {
            // A wider and slightly lower beard, cut off 13 below the shoulder line, ahead of its
            // two plaits.
            const Canvas beard = Minus(Plus(Within(s_.Ellipse(cx, headCy_ + 1.5f, headRx_ + 1.2f, headRy_ + 0.5f), s_.Below(headCy_ + 0.5f)),
                                            s_.Poly({{cx - headRx_ - 1, chin_ - 5}, {cx + headRx_ + 1, chin_ - 5},
                                                     {cx + headRx_ * 0.9f, sy_ + 9}, {cx, sy_ + 13}, {cx - headRx_ * 0.9f, sy_ + 9}})),
                                       mouth);
            Lay(beard, b, 2, 0.35f);
            p_.Strands(beard, {cx, headCy_ - 8}, 1.2f, 1.94f, 40, 24, Dark(b, 0.7f), 0.5f, 251);
            for (float side : {-1.0f, 1.0f}) {  // two plaits from the beard's end, each in an iron ring
                const Pt a{cx + side * 3, sy_ + 9}, z{cx + side * 3.5f, sy_ + 24};
                Lay(s_.Limb(a, z, 4, 3), b, 1, 0.3f);
                for (int k = 1; k < 4; ++k) {
                    // Three crossing bands per plait, 3.8 apart, at 3.8, 7.6 and 11.4 below its
                    // start.
                    const float y = a.y + 3.8f * static_cast<float>(k);
                    c_.Line({a.x - 1.8f, y - 1}, {a.x + 1.8f, y + 1}, 0.7f, Dark(b, 0.55f));
                }
                // The ring sits 2 above the plait's end.
                Lay(s_.Ellipse(z.x, z.y - 2, 2.4f, 1.3f), Rgb(0x8A9098), 1);
            }
            Lay(Plus(s_.Ellipse(cx - 2.6f, mouthY_ - 1.3f, 3.2f, 1.4f), s_.Ellipse(cx + 2.6f, mouthY_ - 1.3f, 3.2f, 1.4f)), Shade(b, 1.15f), 1);
            break;
        }
        case Beard::Moustache:
            // Two lines meeting 1.6 above the mouth's centre, drooping 0.4 toward the corners.
            c_.Line({cx - 3, mouthY_ - 1.2f}, {cx, mouthY_ - 1.6f}, 1.1f, b);
            c_.Line({cx, mouthY_ - 1.6f}, {cx + 3, mouthY_ - 1.2f}, 1.1f, b);
            break;
        default: break;
        }
    }

    // The hair (or what covers it) over the head, seen from the front or from behind.
    void DrawHair(bool front) {
        // Paints the hair or headwear over the head, front or back, by style.
        const float cx = cx_, cy = headCy_, rx = headRx_, ry = headRy_;
        const Rgba h = l_.hair, light = Mix(l_.hair, Rgb(0xFFF0C0), 0.35f);
        // The back-of-head mass, cut off 3.5 above the chin. It serves as the rear view of bun,
        // braid, topknot and tail, and as the hair under a hat.
        const Canvas whole = Within(s_.Ellipse(cx, cy - 0.5f, rx + 1.2f, ry + 1), s_.Above(chin_ - 3.5f));
        switch (l_.style) {
        case Hair::Bun: {
            if (front) {
                // From the front, hair is a head-sized ellipse minus a lower one, which leaves a
                // crescent around the face; the same method is used for braid, long, cropped,
                // topknot and tail.
                const Canvas cap = Minus(s_.Ellipse(cx, cy - 1, rx + 1.3f, ry + 1.2f), s_.Ellipse(cx, cy + 3.2f, rx - 0.5f, ry + 0.3f));
                Lay(cap, h, 2, 0.3f);
                p_.Strands(cap, {cx, cy - ry}, 0.2f, 2.95f, 14, 14, light, 0.45f, 111);
            } else {
                Lay(whole, h, 3, 0.3f);
                p_.Strands(whole, {cx, cy - ry - 2}, 0.6f, 2.55f, 26, 18, light, 0.4f, 112);
                // From behind, the bun sits at 0.45 of headRy_ above the head's centre, over the
                // hair already laid.
                const Canvas bun = s_.Ellipse(cx, cy - ry * 0.45f, rx * 0.62f, ry * 0.45f);
                Lay(bun, h, 2, 0.4f);
                p_.Strands(bun, {cx, cy - ry * 0.45f}, 0, 6.28f, 6, 14, light, 0.5f, 113);
            }
            break;
        }
        case Hair::Scarf: {
            const Rgba s = l_.headwear;
            if (front) {
                // The fringe goes first, so the scarf's edge frames it.
                Lay(s_.Ellipse(cx, cy - ry + 3.6f, rx * 0.72f, 2.2f), h, 1);  // the fringe
                // The scarf is a ring around the face, cut off 2 below the chin, so the knot below
                // starts where it ends.
                const Canvas hood = Within(Minus(s_.Ellipse(cx, cy - 0.5f, rx + 2.6f, ry + 2.3f),
                                                 s_.Ellipse(cx, cy + 2.2f, rx - 0.6f, ry - 0.2f)),
                                           s_.Above(chin_ + 2));
                Lay(hood, s, 2, 0.35f);
                Lay(s_.Ellipse(cx, chin_ + 1.6f, 3, 2.2f), s, 1, 0.3f);  // the knot under her chin
                Lay(s_.Poly({{cx - 1.5f, chin_ + 2}, {cx + 1.5f, chin_ + 2}, {cx + 2.5f, chin_ + 8}, {cx - 1, chin_ + 7}}),
                    Dark(s, 0.9f), 1);
            } else {
                // From behind, the scarf covers the head and comes to a point 17 below the
                // shoulder line.
                const Canvas hood = Plus(s_.Ellipse(cx, cy - 0.3f, rx + 2.6f, ry + 2.3f),
                                         s_.Poly({{cx - rx - 2.2f, cy + 2}, {cx + rx + 2.2f, cy + 2}, {cx, sy_ + 17}}));
                Lay(hood, s, 3, 0.35f);
                p_.Strands(hood, {cx, cy - ry - 4}, 1.2f, 1.95f, 50, 10, Mix(s, Rgb(0xD8E0A0), 0.3f), 0.3f, 114, 1.0f);
            }
            break;
        }
        case Hair::Braid: {
            const float right = RightSide(front);
            if (front) {
                // This cap is offset slightly to the picture's right, so it is not symmetric about
                // the face.
                const Canvas cap = Minus(s_.Ellipse(cx + 0.4f, cy - 1, rx + 1.2f, ry + 1.1f), s_.Ellipse(cx + 1.2f, cy + 3.3f, rx - 0.4f, ry + 0.3f));
                Lay(cap, h, 2, 0.3f);
                p_.Strands(cap, {cx - 2, cy - ry}, 0.1f, 3.0f, 14, 16, light, 0.5f, 121);
                // Gold beads at both sides of the head, 3.6 below its centre.
                for (float side : {-1.0f, 1.0f}) Lay(s_.Ellipse(cx + side * (rx + 0.3f), cy + 3.6f, 1, 1.2f), kGold, 1);
                // The braid starts at the cheek on the right-hand side, bends at half the shoulder
                // width and ends 3 above the waist.
                Braid({cx + right * (rx - 1), cy + 4}, {cx + right * sw_ * 0.55f, sy_ + 4},
                      {cx + right * sw_ * 0.5f, waistY_ - 3});
            } else {
                Lay(whole, h, 3, 0.3f);
                p_.Strands(whole, {cx, cy - ry - 2}, 0.9f, 2.25f, 26, 20, light, 0.45f, 122);
                // From behind, the braid starts at the nape and reaches only to just below the
                // shoulder line on the right-hand side.
                Braid({cx, cy + 4}, {cx + right * 3, chin_ + 1}, {cx + right * sw_ * 0.6f, sy_ + 2});
            }
            break;
        }
        case Hair::Long: {
            const Rgba sheen = Mix(h, Rgb(0x6A6080), 0.6f);
            if (front) {
                const Canvas cap = Minus(s_.Ellipse(cx, cy - 1, rx + 1.2f, ry + 1.1f), s_.Ellipse(cx, cy + 3.6f, rx - 0.7f, ry + 0.5f));
                // Two locks run down either side of the face to 17 below the shoulder line.
                const Canvas locks = Plus(s_.Limb({cx - rx + 0.2f, cy}, {cx - rx - 1.2f, sy_ + 17}, 4.2f, 3),
                                          s_.Limb({cx + rx - 0.2f, cy}, {cx + rx + 1.2f, sy_ + 17}, 4.2f, 3));
                Lay(Plus(cap, locks), h, 2, 0.35f);
                p_.Strands(Plus(cap, locks), {cx, cy - ry - 6}, 0.6f, 2.55f, 60, 24, sheen, 0.3f, 131);
            } else {
                // From behind, the hair falls to a point just below the waist, 0.72 of the
                // shoulders wide.
                const Canvas fall = Plus(s_.Ellipse(cx, cy, rx + 1.6f, ry + 1.2f),
                                         s_.Poly({{cx - rx - 1.6f, cy}, {cx + rx + 1.6f, cy}, {cx + sw_ * 0.72f, waistY_ - 4},
                                                  {cx, waistY_ + 1}, {cx - sw_ * 0.72f, waistY_ - 4}}));
                Lay(fall, h, 3, 0.35f);
                p_.Strands(fall, {cx, cy - ry - 30}, 1.35f, 1.79f, 120, 26, sheen, 0.3f, 132);
            }
            // The silver circlet round her brow, its blue stone at the front.
            const float band = cy - ry * 0.4f;
            c_.Line({cx - rx - 0.6f, band + 1.2f}, {cx, band - 0.3f}, 1.1f, l_.headwear);
            c_.Line({cx, band - 0.3f}, {cx + rx + 0.6f, band + 1.2f}, 1.1f, l_.headwear);
            if (front) c_.Disc(cx, band - 0.2f, 1.2f, Rgb(0x3A6AD8));
            break;
        }
        case Hair::Cropped: {
            // From the front a thin crescent above the face; from behind the head above 0.6 of
            // headRy_ below the centre.
            const Canvas cap = front ? Minus(s_.Ellipse(cx, cy - 1.4f, rx + 0.7f, ry + 0.3f), s_.Ellipse(cx, cy + 2.6f, rx - 0.2f, ry))
                                     : Within(s_.Ellipse(cx, cy - 0.5f, rx + 0.7f, ry + 0.5f), s_.Above(cy + ry * 0.6f));
            Lay(cap, h, 1, 0.3f);
            p_.Strands(cap, {cx, cy + 2}, 3.5f, 5.9f, 14, 24, Mix(h, Rgb(0x8A7262), 0.4f), 0.4f, 141, 0.7f);
            break;
        }
        case Hair::Bald: {
            // A fringe of close hair round the back of the head, the crown bare.
            const Canvas fringe = front ? Within(Minus(s_.Ellipse(cx, cy, rx + 0.8f, ry + 0.3f), s_.Ellipse(cx, cy - 1.5f, rx - 0.9f, ry + 0.6f)),
                                                 Within(s_.Below(cy - ry * 0.3f), s_.Above(cy + 2)))
                                        : Within(s_.Ellipse(cx, cy, rx + 0.8f, ry + 0.5f), Within(s_.Below(cy - 1), s_.Above(cy + ry * 0.6f)));
            Lay(fringe, h, 1, 0.25f);
            if (front) p_.Wash(s_.Ellipse(cx - 2, cy - ry * 0.6f, 3.5f, 1.4f), Rgb(0x2A2018), 0.3f, 1);  // soot
            break;
        }
        case Hair::Elder: {
            // White hair only below 0.45 of headRy_ above the centre from the front; from behind a
            // band around the middle of the head.
            const Canvas wisps = front ? Within(Minus(s_.Ellipse(cx, cy, rx + 1.3f, ry + 0.6f), s_.Ellipse(cx, cy - 1.3f, rx - 0.8f, ry + 0.8f)),
                                                s_.Below(cy - ry * 0.45f))
                                       : Within(s_.Ellipse(cx, cy + 0.5f, rx + 1.3f, ry + 0.8f),
                                                Within(s_.Below(cy - ry * 0.15f), s_.Above(cy + ry * 0.5f)));
            Lay(wisps, h, 1, 0.25f);
            p_.Strands(wisps, {cx, cy - ry}, 0.3f, 2.85f, 20, 16, Rgb(0xA8A49C), 0.5f, 151);
            break;
        }
        case Hair::Hat: {
            const float brim = cy - ry * 0.55f;
            // Hair shows only below the brim: down to 2 below the head's centre from the front,
            // down to 3 above the chin from behind.
            Lay(Within(whole, Within(s_.Below(brim), s_.Above(front ? cy + 2 : chin_ - 3))), h, 1);
            // At height 100 the brim is 10.94 wide each side and the crown 4.35; dir flips the
            // feather and the brim's offset for the rear view.
            Hat(cx, brim, rx + 5.5f, rx * 0.8f, front ? 1.0f : -1.0f);
            break;
        }
        case Hair::Hood: {
            // A deep hood, peaked, its opening in shadow.
            const Canvas outer = s_.Poly({{cx - rx - 3.5f, chin_ + 1}, {cx - rx - 3.8f, cy - 2}, {cx - rx * 0.5f, crown_ - 3},
                                          {cx, crown_ - 6}, {cx + rx * 0.5f, crown_ - 3}, {cx + rx + 3.8f, cy - 2},
                                          {cx + rx + 3.5f, chin_ + 1}});
            if (front) {
                // The face is already painted, so this wash darkens the head's upper part before
                // the hood is laid around it, leaving the opening in shadow.
                p_.Wash(Within(HeadShape(), s_.Above(cy + 1)), Rgb(0x101010), 0.45f, 2);
                const Canvas hood = Minus(outer, s_.Ellipse(cx, cy + 2.5f, rx - 0.2f, ry + 0.3f));
                Lay(hood, l_.headwear, 3, 0.45f);
                // The eyes are washed in again, in the look's eye colour, at the same ±0.4 of the
                // head's width, so they show in the shadow.
                for (float side : {-1.0f, 1.0f}) p_.Wash(s_.Ellipse(cx + side * rx * 0.4f, cy + 0.3f, 2.2f, 1.6f), l_.eyes, 0.6f, 1);
            } else {
                // From behind, the hood carries on into a cape down to 18 below the shoulder line.
                Lay(Plus(outer, s_.Poly({{cx - rx - 3.5f, cy}, {cx + rx + 3.5f, cy}, {cx + sw_ * 0.8f, sy_ + 14}, {cx, sy_ + 18},
                                         {cx - sw_ * 0.8f, sy_ + 14}})),
                    l_.headwear, 3, 0.4f);
            }
            break;
        }
        case Hair::Helm: {
            // An iron cap to the brow with a rim and, in front, a guard over the nose.
            const float brow = cy - ry * 0.25f;
            const Canvas cap = Within(s_.Ellipse(cx, cy - 0.5f, rx + 1.6f, ry + 1.6f), s_.Above(brow));
            Lay(cap, l_.headwear, 2, 0.4f);
            Lay(Within(s_.Ellipse(cx, cy - 0.5f, rx + 2, ry + 2), Within(s_.Below(brow - 2.6f), s_.Above(brow + 0.4f))),
                Dark(l_.headwear, 0.8f), 1, 0.3f);
            // Five rivets k*0.42*rx apart: at height 100 they sit at 0, ±2.28 and ±4.57.
            for (int k = -2; k <= 2; ++k)  // rivets round the rim
                c_.Disc(cx + static_cast<float>(k) * rx * 0.42f, brow - 1.2f, 0.6f, Rgb(0xD8DCE0));
            if (front) Lay(s_.Poly({{cx - 1.2f, brow - 1}, {cx + 1.2f, brow - 1}, {cx + 1, cy + 3.5f}, {cx - 1, cy + 3.5f}}),
                           l_.headwear, 1, 0.3f);
            // A small knob on the crown, cut so that only its top shows above the head's top.
            Lay(Within(s_.Ellipse(cx, cy - ry - 0.8f, 1.6f, 2.2f), s_.Above(cy - ry + 1)), Rgb(0xC8A040), 1);
            break;
        }
        case Hair::Topknot: {
            // Hair drawn tight back from the brow to a knot on the crown, bound with a cord.
            const Canvas cap = front ? Minus(s_.Ellipse(cx, cy - 1, rx + 0.9f, ry + 0.7f), s_.Ellipse(cx, cy + 2.8f, rx - 0.3f, ry + 0.1f))
                                     : whole;
            Lay(cap, h, 2, 0.3f);
            p_.Strands(cap, {cx, cy + 12}, 4.0f, 5.4f, 30, 20, Mix(h, Rgb(0x9A8A7A), 0.35f), 0.4f, 261, 0.7f);
            // The knot sits 3.5 above the crown, its cord drawn across the crown's line.
            const Canvas knot = s_.Ellipse(cx, crown_ - 3.5f, rx * 0.45f, ry * 0.42f);
            Lay(knot, h, 2, 0.3f);
            Lay(s_.Stroke({cx - rx * 0.35f, crown_ - 0.2f}, {cx + rx * 0.35f, crown_ - 0.2f}, 1.6f), Rgb(0xC84A2A), 1);
            // From behind, a tail hangs from the knot to 20 below the shoulder line.
            if (!front)
                Lay(s_.Limb({cx, crown_ - 1}, {cx + 1, sy_ + 20}, 4.2f, 2.6f), h, 2, 0.3f);
            break;
        }
        case Hair::Tail: {
            // From the front the cap is shifted to the picture's left; from behind a tail hangs
            // down the middle to 18 below the shoulder line.
            const Canvas cap = front ? Minus(s_.Ellipse(cx - 0.5f, cy - 1.2f, rx + 1.1f, ry + 0.9f),
                                             s_.Ellipse(cx - 1.6f, cy + 3.4f, rx - 0.4f, ry + 0.2f))
                                     : whole;
            Lay(cap, h, 2, 0.3f);
            p_.Strands(cap, {cx + 3, cy - ry}, 0.3f, 3.0f, 14, 18, light, 0.45f, 271);
            if (!front) Lay(s_.Limb({cx, cy + 1}, {cx + 1.5f, sy_ + 18}, 5.5f, 2.5f), h, 2, 0.3f);
            break;
        }
        }
    }

    // Paints a plait from the head through shoulder to end. Only the lower stretch gets crossings.
    void Braid(Pt from, Pt shoulder, Pt end) {
        const Canvas braid = Plus(s_.Limb(from, shoulder, 5.5f, 6), s_.Limb(shoulder, end, 6, 4.5f));
        Lay(braid, l_.hair, 2, 0.35f);
        // Only the shoulder-to-end stretch is measured, so the crossings start at the shoulder.
        const float len = std::hypot(end.x - shoulder.x, end.y - shoulder.y);
        // A crossing every 4 pixels: a stretch 20 long gets them at 4, 8, 12 and 16. Their
        // direction alternates with odd and even k.
        for (int k = 1; k * 4.0f < len; ++k) {  // the crossings of the plait
            const Pt at{shoulder.x + (end.x - shoulder.x) * 4.0f * k / len, shoulder.y + (end.y - shoulder.y) * 4.0f * k / len};
            const float s = k % 2 ? 1.0f : -1.0f;
            c_.Line({at.x - 2.4f * s, at.y - 1.5f}, {at.x + 2.4f * s, at.y + 1.5f}, 0.8f, Rgba{90, 60, 24, 170});
        }
        // The tie is drawn only when the end hangs more than 10 below the shoulder. At height 100
        // with no stoop the front braid hangs about 22 (tied); the rear one, from chin + 1 to sy_
        // + 2, hangs about 5 (no tie).
        if (end.y > shoulder.y + 10) Lay(s_.Ellipse(end.x, end.y + 1.5f, 2.2f, 1.6f), Rgb(0x6A2A2A), 1);
    }

    // A felt hat: its brim at `brim`, the crown above it, a band, a card in the band and a feather
    // that sweeps back (dir -1 when the hat is seen from behind, the feather then on the other side).
    void Hat(float cx, float brim, float brimHalf, float crownHalf, float dir) {
        const Rgba felt = l_.headwear;
        // The feather goes on first, so the crown covers its base; dir puts it on the picture's
        // left from the front and the right from behind.
        const Canvas feather = s_.Poly({{cx - dir * crownHalf * 0.6f, brim - 2}, {cx - dir * (crownHalf + 8), crown_ - 11},
                                        {cx - dir * (crownHalf + 9.5f), crown_ - 12.5f},
                                        {cx - dir * (crownHalf + 5), crown_ - 6}, {cx - dir * crownHalf * 0.2f, brim - 2}});
        Lay(feather, Rgb(0xB84A2A), 1, 0.3f);
        // The ranges passed to Strands switch along with dir, with the feather's side.
        p_.Strands(feather, {cx - dir * crownHalf * 0.4f, brim - 2}, dir > 0 ? 3.7f : -0.55f, dir > 0 ? 4.1f : -0.15f, 20, 6,
                   Rgb(0xF0C060), 0.5f, 161);
        // The crown rises from the brim to 3 to 4.5 above the crown of the head.
        Lay(s_.Poly({{cx - crownHalf, brim}, {cx - crownHalf * 0.8f, crown_ - 3.5f}, {cx, crown_ - 4.5f},
                     {cx + crownHalf * 0.8f, crown_ - 3}, {cx + crownHalf, brim}}),
            felt, 2, 0.3f);
        // The band is 3 tall, just above the brim.
        Lay(s_.Poly({{cx - crownHalf + 0.3f, brim - 3}, {cx + crownHalf - 0.3f, brim - 3}, {cx + crownHalf, brim},
                     {cx - crownHalf, brim}}),
            Rgb(0x5A3A1E), 1);
        // The brim is laid after the crown, so it lies over the crown's foot; it shifts half a
        // pixel toward dir.
        Lay(s_.Ellipse(cx + 0.5f * dir, brim + 0.3f, brimHalf, 2.3f), felt, 2, 0.45f);
        // The card in the band is drawn only from the front.
        if (dir > 0) Lay(s_.Poly({{cx + 2.5f, brim - 2.5f}, {cx + 5.5f, brim - 3}, {cx + 5.8f, brim - 8}, {cx + 2.8f, brim - 7.5f}}), Rgb(0xF0ECE0), 1);
    }

    // ---- the side, looking west ----

    void Side() {
        // Paints the profile looking west, face and chest to the left. Far limbs come first and
        // darker, then the near leg, skirt, torso, near arm, wraps, head, beard and hair.
        const float cx = cx_, d = depth_;
        // The feet move opposite ways: on step 1 the far foot is 10 ahead and the near foot 10
        // behind.
        const float near = -stride_, far = stride_;  // how far each foot is ahead (left) of the body
        auto leg = [&](float ahead, Rgba hose, Rgba shoe) {
            // The knee is half as far ahead as the ankle plus 1.5, so it always bends forward a
            // little. With ahead 10 the knee is at cx - 6.5 and the ankle at cx - 10.
            const Pt hip{cx, hipY_ - 2}, knee{cx - ahead * 0.5f - 1.5f, kneeY_}, ankle{cx - ahead, ankleY_ - 1};
            if (!l_.longSkirt) {
                Lay(Plus(s_.Limb(hip, knee, hw_ * 1.05f, hw_ * 0.68f), s_.Limb(knee, ankle, hw_ * 0.68f, hw_ * 0.48f)), hose, 2, 0.2f);
                // Under a long skirt only the foot is laid; otherwise the hose and a boot reaching
                // 11 below the knee.
                Lay(s_.Limb({knee.x + (ankle.x - knee.x) * 0.4f, kneeY_ + 11}, ankle, hw_ * 0.64f, hw_ * 0.54f), shoe, 2);
            }
            // The foot's centre is 2.5 ahead of the ankle, so the toes point west.
            Lay(s_.Ellipse(ankle.x - 2.5f, ankleY_ + 2, 6, 3.3f), shoe, 1, 0.2f);
        };
        auto arm = [&](float swing, Rgba sleeve, Rgba skin, bool nearSide) {
            // swing moves the wrist fully and the elbow by 0.45, which gives a slight bend at the
            // elbow.
            const Pt shoulder{cx + 1, sy_ + 4}, elbow{cx + 1 + swing * 0.45f, waistY_ - 2}, wrist{cx + swing, crotchY_ - 4};
            const float cuff = l_.over == Over::Trim ? armW_ * 1.25f : armW_ * 0.72f;
            // Only the near arm gets shading.
            Lay(s_.Limb(shoulder, elbow, armW_, armW_ * 0.86f), sleeve, 2, nearSide ? 0.3f : 0.0f);
            Lay(s_.Limb(elbow, wrist, armW_ * 0.86f, l_.bareForearms ? armW_ * 0.66f : cuff), l_.bareForearms ? skin : sleeve, 2);
            Lay(s_.Ellipse(wrist.x, wrist.y + 3, armW_ * 0.42f, armW_ * 0.5f), skin, 1);
            // The hammer is drawn only in the near hand, and the hand ellipse is laid again over
            // its handle.
            if (nearSide && l_.prop == Prop::Hammer) {
                Lay(s_.Limb({wrist.x, wrist.y + 1}, {wrist.x - 0.5f, wrist.y + 19}, 2.6f, 2.6f), Rgb(0x7A4E2A), 1);
                Lay(s_.Poly({{wrist.x - 3, wrist.y + 16}, {wrist.x + 3, wrist.y + 16}, {wrist.x + 3, wrist.y + 23},
                             {wrist.x - 3, wrist.y + 23}}),
                    Rgb(0x4A4E55), 1);
                Lay(s_.Ellipse(wrist.x, wrist.y + 3, armW_ * 0.42f, armW_ * 0.5f), skin, 1);
            }
        };
        // Behind the body: the cloak, a long fall of hair, the far arm and the far leg.
        if (l_.over == Over::Cloak)
            Lay(s_.Poly({{cx - 2, sy_ - 2}, {cx + d + 3, sy_ + 2}, {cx + d + 9, kneeY_ + 20}, {cx - d * 0.3f, kneeY_ + 20}}),
                Dark(l_.overColour, 0.8f), 3);
        // Long hair falls from the back of the head to the waist, behind the body.
        if (l_.style == Hair::Long)
            Lay(s_.Poly({{hx_ - 1, headCy_ - 4}, {hx_ + sideRx_ + 1.6f, headCy_}, {cx + d + 2.5f, waistY_ - 2}, {cx + 1, waistY_}}),
                Dark(l_.hair, 0.85f), 3);
        // The far arm swings with stride_ * 0.7, opposite to the near one. With a staff it is left
        // out, since the near arm reaches for the staff.
        if (l_.prop != Prop::Staff) arm(stride_ * 0.7f, Dark(l_.sleeve), Dark(l_.skin), false);
        // The far leg goes down first and darker; the near leg then covers it where they cross.
        leg(far, Dark(l_.bottom), Dark(l_.shoes));
        leg(near, l_.bottom, l_.shoes);
        // The skirt, swinging a little with the step.
        const float sway = stride_ * 0.25f;
        if (l_.longSkirt) {
            // The long skirt flares from the waist to 1 below the ankle, 6 to 7 beyond the body's
            // depth either side, plus the sway.
            const Canvas skirt = s_.Poly({{cx - d * 0.8f, waistY_}, {cx - d - 1, hipY_}, {cx - d - 7 + sway, ankleY_ + 1},
                                          {cx + d + 6 + sway, ankleY_ + 1}, {cx + d, hipY_}, {cx + d * 0.85f, waistY_}});
            Lay(skirt, l_.bottom, 3, 0.2f);
            p_.Strands(skirt, {cx, waistY_ - 40}, 1.4f, 1.74f, 170, 7, Dark(l_.bottom, 0.6f), 0.35f, 171);
            if (l_.over == Over::Trim) Lay(Within(skirt, s_.Below(ankleY_ - 3)), kGold, 1);
        } else {
            // A tunic's skirt stops 9 below the crotch, in the top's colour, as in the front view.
            Lay(s_.Poly({{cx - d * 0.8f, waistY_}, {cx - d - 1, hipY_}, {cx - d - 2, crotchY_ + 9},
                         {cx + d + 2, crotchY_ + 9}, {cx + d, hipY_}, {cx + d * 0.85f, waistY_}}),
                l_.top, 3, 0.2f);
        }
        // The torso: the chest to the left, the back to the right.
        const Canvas torso = s_.Poly({{cx - 4, sy_ - 3.5f}, {cx + 5, sy_ - 3.5f}, {cx + d * 0.95f, sy_ + 4},
                                      {cx + d * 0.85f, waistY_}, {cx + d * 0.9f, waistY_ + 4}, {cx - d * 0.8f, waistY_ + 4},
                                      {cx - d * 0.75f, waistY_}, {cx - d, sy_ + 12}, {cx - d * 0.8f, sy_ + 2}});
        // The torso's chest is on the left and its back on the right, from 3.5 above the shoulder
        // line to 4 below the waist.
        Lay(torso, l_.top, 3, 0.25f);
        // The same belt rule as the front view: men always, women only with Trim.
        if (!l_.woman || l_.over == Over::Trim)
            Lay(s_.Poly({{cx - d * 0.8f, waistY_}, {cx + d * 0.9f, waistY_}, {cx + d * 0.9f, waistY_ + 3.5f},
                         {cx - d * 0.8f, waistY_ + 3.5f}}),
                Belt(), 1);
        GarmentSide(torso);
        // Of the props, this view paints only the staff here and the hammer in the near arm.
        if (l_.prop == Prop::Staff) {
            // The staff stands 9 ahead of the chest and moves 0.2 of the stride: at depth 6.6 and
            // stride 10, x is cx - 13.6.
            const float x = cx - d - 9 + stride_ * 0.2f;
            Lay(s_.Limb({x, crown_ - 6}, {x - 1.5f, sole_}, 3.2f, 2.8f), Rgb(0x6A4A2A), 1, 0.2f);
            Lay(s_.Ellipse(x, crown_ - 6, 2.6f, 2.6f), Rgb(0x5A3A1E), 1);
            // The near arm reaches forward to grip the staff 10 above the waist.
            ArmAt({cx + 1, sy_ + 4}, {cx - 2, waistY_ - 4}, {x + 1, waistY_ - 10});
        } else {
            arm(-stride_ * 0.7f, l_.sleeve, l_.skin, true);
        }
        // Wraps come after the near arm, so a shawl or cloak covers its shoulder.
        WrapSide();
        // The neck and the head in profile, the face to the left.
        Lay(s_.Limb({hx_ + 1, chin_ - 4}, {cx + 1, sy_ + 1}, headRx_ * 0.95f, headRx_ * 1.05f), Dark(l_.skin, 0.85f), 2, 0.2f);
        const float rx = sideRx_, cy = headCy_;
        // The skull plus a narrower jaw shifted a quarter of the head's width forward.
        const Canvas head = Plus(s_.Ellipse(hx_, cy - 0.6f, rx, headRy_ - 0.4f), s_.Ellipse(hx_ - rx * 0.25f, cy + 2, rx * 0.72f, headRy_ - 1.6f));
        Lay(head, l_.skin, 3, 0.3f);
        // The nose, a triangle reaching 2.2 past the face's edge.
        Lay(s_.Poly({{hx_ - rx + 0.8f, cy - 0.5f}, {hx_ - rx - 2.2f, cy + 3.2f}, {hx_ - rx + 0.6f, cy + 3.8f}}), l_.skin, 1);
        // The ear sits just behind the head's centre.
        Lay(s_.Ellipse(hx_ + rx * 0.22f, cy + 1, 1.8f, 2.7f), Dark(l_.skin, 0.85f), 1);
        // The eye, 0.55 of the head's half-width forward, with the brow above it.
        c_.Disc(hx_ - rx * 0.55f, cy - 0.2f, 1.1f, l_.eyes);
        c_.Line({hx_ - rx * 0.55f - 1.5f, cy - 2.6f}, {hx_ - rx * 0.55f + 1.5f, cy - 2.8f}, 1, Dark(l_.hair, 0.85f));
        // The mouth line starts 0.8 inside the face's front edge.
        c_.Line({hx_ - rx + 0.8f, mouthY_}, {hx_ - rx + 3, mouthY_}, 1, l_.lips);
        BeardSide();
        HairSide();
    }

    // Paints the garments' side view. The front of the body is at cx - depth_, so the apron kinds
    // hang from that edge.
    void GarmentSide(const Canvas& torso) {
        const float cx = cx_, d = depth_;
        const Rgba o = l_.overColour;
        switch (l_.over) {
        case Over::Apron:
            // The apron hangs from 9 below the shoulder line to 10 below the knee, flaring
            // forward.
            Lay(s_.Poly({{cx - d * 0.8f, sy_ + 9}, {cx - d * 0.8f + 3, sy_ + 9}, {cx - d * 0.75f + 3, waistY_},
                         {cx - d - 3, kneeY_ + 10}, {cx - d - 7, kneeY_ + 10}, {cx - d * 0.8f - 0.5f, waistY_}}),
                o, 1, 0.2f);
            Lay(s_.Stroke({cx - d * 0.8f, waistY_ + 1.5f}, {cx + d * 0.9f, waistY_ + 1.5f}, 2), o, 1);
            break;
        case Over::SmithApron:
            // The smith's bib reaches 2 below the knee, and its strap runs up to the neck.
            Lay(s_.Poly({{cx - d - 0.5f, sy_ + 10}, {cx - d + 3, sy_ + 10}, {cx - d * 0.7f + 3, waistY_},
                         {cx - d - 2, kneeY_ + 2}, {cx - d - 5, kneeY_ + 2}, {cx - d * 0.8f - 2, waistY_}}),
                o, 1, 0.25f);
            Lay(s_.Stroke({cx - d + 1, sy_ + 10}, {cx, sy_ - 3}, 2.4f), o, 1);
            break;
        case Over::Jerkin:
        case Over::Waistcoat:
            // Both vests colour the torso below 2 above the shoulder line.
            Lay(Within(torso, l_.over == Over::Jerkin ? s_.Below(sy_ - 2) : s_.Below(sy_ - 2)), o, 2, 0.25f);
            // Only the jerkin carries on below the belt, to 6 under the hips.
            if (l_.over == Over::Jerkin)
                Lay(s_.Poly({{cx - d - 1, waistY_}, {cx + d + 1, waistY_}, {cx + d + 1.5f, hipY_ + 6}, {cx - d - 1.5f, hipY_ + 6}}), o,
                    2, 0.2f);
            // The belt is laid after the vest, across the waist.
            Lay(s_.Poly({{cx - d * 0.8f, waistY_}, {cx + d * 0.9f, waistY_}, {cx + d * 0.9f, waistY_ + 3.5f},
                         {cx - d * 0.8f, waistY_ + 3.5f}}),
                kBelt, 1);
            if (l_.over == Over::Waistcoat)
                Lay(s_.Poly({{cx - 3.5f, sy_ - 4}, {cx + 1, sy_ - 4}, {cx - 1, sy_ + 2}}), Rgb(0xE0D8C8), 1);
            break;
        case Over::Trim:
            // Trim's gold edge runs from the throat down the chest, with the wash on the chest
            // below it.
            c_.Line({cx - 3, sy_ - 3}, {cx - d * 0.9f, sy_ + 8}, 1.4f, kGold);
            p_.Wash(s_.Ellipse(cx - d + 1, sy_ + 10, 3.5f, 3.5f), Rgb(0x90C8FF), 0.7f, 2);
            break;
        default: break;
        }
    }

    // Paints the wraps' side view over the near arm.
    void WrapSide() {
        const float cx = cx_, d = depth_;
        const Rgba o = l_.overColour;
        if (l_.over == Over::Shawl || l_.over == Over::Wrap) {
            // A shawl ends 20 below the shoulder line, a wrap 2 below the waist; the back edge
            // hangs 4 lower than the front.
            const float low = l_.over == Over::Wrap ? waistY_ + 2 : sy_ + 20;
            const Canvas wrap = s_.Poly({{cx - 4, sy_ - 3.5f}, {cx + 4, sy_ - 3.5f}, {cx + d + 2.5f, sy_ + 2},
                                         {cx + d + 2.5f, low + 4}, {cx - d - 1.5f, low}, {cx - d - 1.5f, sy_ + 2}});
            Lay(wrap, o, 3, 0.35f);
            p_.Strands(wrap, {cx, sy_ - 20}, 1.2f, 1.9f, 60, 14, Dark(o, 0.65f), 0.4f, 181, 0.8f);
        } else if (l_.over == Over::Cloak) {
            // The cloak runs from the throat down the back to 20 below the knee, its front edge
            // reaching 12 below the shoulder line on the chest.
            const Canvas cape = s_.Poly({{cx - 4, sy_ - 3.5f}, {cx + 4, sy_ - 3.5f}, {cx + d + 3.5f, sy_ + 2},
                                         {cx + d + 9, kneeY_ + 20}, {cx + d * 0.2f, kneeY_ + 20}, {cx - d - 1, sy_ + 12}});
            Lay(cape, o, 3, 0.35f);
            p_.Strands(cape, {cx, sy_ - 30}, 1.35f, 1.7f, 160, 8, Dark(o, 0.65f), 0.4f, 191);
        }
    }

    // Paints the beard in profile. Each shape has a block cut from the back of the jaw, so the
    // beard stays on the face's side.
    void BeardSide() {
        const float rx = sideRx_, cy = headCy_;
        const Rgba b = l_.beardColour;
        switch (l_.beard) {
        case Beard::Stubble:
            // Stubble is a wash on the lower face.
            p_.Wash(Within(s_.Ellipse(hx_ - 1, cy + 3, rx, headRy_ - 1), s_.Below(cy + 2.5f)), b, 0.35f, 1);
            break;
        case Beard::Full:
            // A rectangle from 1.5 behind the head's centre to beyond the back is removed from the
            // full beard.
            Lay(Minus(Plus(Within(s_.Ellipse(hx_ - 1, cy + 2.5f, rx + 0.6f, headRy_), s_.Below(cy + 1.5f)),
                           s_.Ellipse(hx_ - rx * 0.45f, chin_ + 1.5f, 5, 4)),
                      s_.Poly({{hx_ + 1.5f, cy}, {hx_ + rx + 3, cy}, {hx_ + rx + 3, chin_ + 8}, {hx_ + 1.5f, chin_ + 8}})),
                b, 2, 0.3f);
            break;
        case Beard::Long:
            // The long beard adds a fall to 18 below the shoulder line; a rectangle from just
            // behind the centre is removed.
            Lay(Minus(Plus(Within(s_.Ellipse(hx_ - 1, cy + 2.5f, rx + 0.4f, headRy_), s_.Below(cy + 3.5f)),
                           s_.Poly({{hx_ - rx + 0.5f, chin_ - 3}, {hx_ - 1.5f, chin_ - 2}, {hx_ - 3, sy_ + 18}, {hx_ - rx - 1.5f, sy_ + 15}})),
                      s_.Poly({{hx_ - 1, cy}, {hx_ + rx + 3, cy}, {hx_ + rx + 3, chin_ + 8}, {hx_ - 1, chin_ + 8}})),
                b, 2, 0.35f);
            // Strands are drawn on the hanging part only, not on the cheek.
            p_.Strands(s_.Poly({{hx_ - rx + 0.5f, chin_ - 3}, {hx_ - 1.5f, chin_ - 2}, {hx_ - 3, sy_ + 18}, {hx_ - rx - 1.5f, sy_ + 15}}),
                       {hx_ - 2, cy - 10}, 1.5f, 1.9f, 45, 10, Dark(b, 0.75f), 0.5f, 281);
            break;
        case Beard::Moustache: c_.Line({hx_ - rx + 0.5f, mouthY_ - 1.3f}, {hx_ - rx + 3.2f, mouthY_ - 1.4f}, 1.1f, b); break;
        default: break;
        }
    }

    void HairSide() {
        const float rx = sideRx_, cy = headCy_, ry = headRy_;
        const Rgba h = l_.hair, light = Mix(l_.hair, Rgb(0xFFF0C0), 0.35f);
        // The face's side of the head, which hair (but for a scarf or a hood) leaves bare.
        const Canvas face = Plus(s_.Ellipse(hx_ - rx * 0.45f, cy + 3, rx * 0.75f, ry * 0.85f), s_.Below(chin_ - 1));
        // The cap is the head ellipse shifted slightly back, minus the face. It serves the bun,
        // braid, long, hat and any other style not handled separately.
        const Canvas cap = Minus(s_.Ellipse(hx_ + 0.6f, cy - 0.8f, rx + 1.1f, ry + 1.1f), face);
        switch (l_.style) {
        case Hair::Bun:
            // The bun sits toward the back of the crown and is laid before the cap covers its
            // front.
            Lay(s_.Ellipse(hx_ + rx * 0.55f, crown_ + 2, ry * 0.5f, ry * 0.45f), h, 2, 0.3f);
            Lay(cap, h, 2, 0.3f);
            p_.Strands(cap, {hx_ - rx, cy - 2}, -1.0f, 0.4f, 16, 14, light, 0.45f, 201);
            break;
        case Hair::Scarf: {
            // The scarf leaves an opening around the face and carries on down the back to 14 below
            // the shoulder line.
            const Canvas hood = Plus(Minus(s_.Ellipse(hx_ + 1.5f, cy - 0.3f, rx + 2.4f, ry + 2.3f),
                                           s_.Ellipse(hx_ - rx * 0.55f, cy + 2.2f, rx * 0.62f, ry * 0.82f)),
                                     s_.Poly({{hx_ + 1, cy + 2}, {hx_ + rx + 2.5f, cy}, {cx_ + depth_ + 1, sy_ + 14}, {cx_, sy_ + 8}}));
            Lay(s_.Ellipse(hx_ - rx * 0.45f, cy - ry + 3.8f, rx * 0.4f, 2), h, 1);
            Lay(hood, l_.headwear, 3, 0.35f);
            break;
        }
        case Hair::Braid:
            Lay(cap, h, 2, 0.3f);
            p_.Strands(cap, {hx_ - rx, cy - 2}, -1.0f, 0.4f, 16, 14, light, 0.45f, 211);
            // The braid goes from behind the ear forward over the shoulder and ends 6 above the
            // waist in front of the chest. At height 100 it hangs 10.2 below its bend, just enough
            // for Braid to add the tie.
            Braid({hx_ + 0.5f, cy + 5}, {cx_ - depth_ * 0.55f, sy_ + 6}, {cx_ - depth_ * 0.65f, waistY_ - 6});
            break;
        case Hair::Long:
            Lay(cap, h, 2, 0.35f);
            p_.Strands(cap, {hx_ - rx, cy - 4}, -0.6f, 0.9f, 24, 16, Rgb(0x6A6080), 0.4f, 221);
            // The circlet is a line across the head, 0.5 of headRy_ above its centre.
            c_.Line({hx_ - rx - 0.2f, cy - ry * 0.5f + 1}, {hx_ + rx + 0.8f, cy - ry * 0.5f - 0.5f}, 1.1f, l_.headwear);
            break;
        case Hair::Cropped: {
            // Cropped hair is the head minus the face, with everything below 0.55 of headRy_ under
            // the centre also removed.
            const Canvas crop = Minus(s_.Ellipse(hx_ + 0.5f, cy - 1, rx + 0.7f, ry + 0.4f),
                                      Plus(s_.Ellipse(hx_ - rx * 0.4f, cy + 3, rx * 0.78f, ry * 0.9f), s_.Below(cy + ry * 0.55f)));
            Lay(crop, h, 1, 0.3f);
            break;
        }
        case Hair::Bald:
            // The bald fringe lies only in a band from 1.5 above the head's centre to 0.6 of
            // headRy_ below it.
            Lay(Within(Minus(s_.Ellipse(hx_ + 0.6f, cy, rx + 0.8f, ry + 0.4f), face),
                       Within(s_.Below(cy - 1.5f), s_.Above(cy + ry * 0.6f))),
                h, 1, 0.25f);
            break;
        case Hair::Elder:
            // The elder's hair lies below 0.35 of headRy_ above the centre, minus the face.
            Lay(Within(Minus(s_.Ellipse(hx_ + 0.6f, cy, rx + 1.2f, ry + 0.6f), face), s_.Below(cy - ry * 0.35f)), h, 1, 0.25f);
            break;
        case Hair::Hat: {
            const float brim = cy - ry * 0.55f;
            Lay(Within(cap, s_.Below(brim)), h, 1);
            // The feather sweeps back and up from the brim toward the right, behind the crown.
            const Canvas feather = s_.Poly({{hx_ + 2, brim - 2}, {hx_ + rx + 9, crown_ - 10}, {hx_ + rx + 10.5f, crown_ - 11},
                                            {hx_ + rx + 6, crown_ - 4}, {hx_ + 4, brim - 2}});
            Lay(feather, Rgb(0xB84A2A), 1, 0.3f);
            Lay(s_.Poly({{hx_ - rx * 0.8f, brim}, {hx_ - rx * 0.6f, crown_ - 3.5f}, {hx_ + rx * 0.7f, crown_ - 3.5f},
                         {hx_ + rx * 0.9f, brim}}),
                l_.headwear, 2, 0.3f);
            Lay(s_.Poly({{hx_ - rx * 0.75f, brim - 3}, {hx_ + rx * 0.85f, brim - 3}, {hx_ + rx * 0.9f, brim}, {hx_ - rx * 0.8f, brim}}),
                Rgb(0x5A3A1E), 1);
            // The brim is laid last, 6 beyond the head each side.
            Lay(s_.Ellipse(hx_ - 0.5f, brim + 0.3f, rx + 6, 2.2f), l_.headwear, 2, 0.45f);
            break;
        }
        // Any style without its own case here, such as hood, helm, topknot and tail, is just the
        // cap in the hair colour.
        default: Lay(cap, h, 2, 0.3f); break;
        }
    }

    // A copy of the Look, so the caller's object is not needed after construction.
    Look l_;
    View view_;
    // c_ is declared before s_ and p_, and members are built in declaration order, so c_ already
    // exists when p_(c_) runs. Moving it below p_ would hand the painter an unbuilt canvas.
    Canvas c_;
    soft::Shapes s_;
    soft::Painter p_;
    // The body's centre x and the y the feet stand on, both given by the caller.
    float cx_, sole_;
    // The body's marks, set once in the constructor and only read afterwards.
    float crown_, headRy_, headRx_, headCy_, chin_, mouthY_, sy_, sw_, waistY_, ww_, hipY_, hw_, crotchY_, kneeY_,
        ankleY_, hemW_, armW_, depth_, hx_, sideRx_;
    // The walk's state, from the step number: each foot's lift and the profile's stride.
    float liftL_, liftR_, stride_;
};

}  // namespace painting

// Builds a Figure just for this call and returns its painted canvas, so nothing is shared between
// calls.
Canvas Paint(const Look& look, View view, int step, int width, int height, float centre, float sole) {
    return painting::Figure(look, view, step, width, height, centre, sole).Paint();
}

// Shrinks by averaging each factor-by-factor block into one pixel, weighting colour by alpha so
// that transparent pixels add no colour.
Canvas Shrink(const Canvas& c, int factor) {
    // A factor of 1 or less returns the canvas unchanged.
    if (factor <= 1) return c;
    // Integer division drops leftover edge pixels: a canvas 101 wide shrunk by 2 becomes 50 wide
    // and its last column is lost.
    Canvas out(c.Width() / factor, c.Height() / factor);
    // The block's pixel count. The alpha divides by it, while the colour divides by the summed
    // weights.
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Rgba p = c.Get(x * factor + i, y * factor + j);
                    // Each pixel weighs its alpha from 0 to 1, so whatever colour a transparent
                    // pixel carries has no effect.
                    const float w = static_cast<float>(p.a) / 255.0f;
                    r += p.r * w, g += p.g * w, b += p.b * w, a += w;
                }
            // A block with no coverage at all is skipped and keeps whatever the new canvas held,
            // which also avoids dividing by zero.
            if (a <= 0) continue;
            // Two opaque pixels of red 200 and two transparent ones give a = 2 and r = 400: the
            // colour stays 200 and alpha becomes 2/4 * 255 rounded, 128.
            out.Set(x, y, Rgba{static_cast<uint8_t>(r / a + 0.5f), static_cast<uint8_t>(g / a + 0.5f),
                               static_cast<uint8_t>(b / a + 0.5f), static_cast<uint8_t>(a / n * 255.0f + 0.5f)});
        }
    return out;
}

}  // namespace figure
