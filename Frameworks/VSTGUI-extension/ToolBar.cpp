/*
 * Builds the editor's toolbar views on a frame and keeps them in step with the preset library. The
 * views are the main menu, the compare and value-set labels, the bank and preset menus with
 * previous/next kicks, the zoom control, the theme menu and the save button with its SaveDialog.
 * The toolbar listens to each control, and valueChanged sends each event to a handler. The
 * handlers select programs through the PresetManager, tell the core, and ask the ToolBarListener
 * for colours and zoom. Library reads happen while a lockLibrary() holder is kept. Each menu
 * records the library revision it was built from, so programChanged rebuilds only what changed.
 */
#include "ToolBar.h"

#include "AboutBoxText.h"
#include "CKickPreviousNext.h"
#include "CKickTwiceZoom.h"
#include "CSimpleLabel.h"
#include "MultiActionDialogButton.h"
#include "SaveDialog.h"
#include "ScaledFontFactory.h"
#include "ToolBarListener.h"

#include "AppearanceManager.h"
#include "PanelColours.h"
#include "EditorToPluginCoreInterface.h"
#include "TavoIdentity.h"
#include "PresetManager.h"
#include "Program.h"

#include <cmath>

using namespace VSTGUI;

namespace
{
// COptionMenu style bits.
constexpr int32_t kInvisibleMenuStyle =
    CParamDisplay::kNoFrame | CParamDisplay::kNoDrawStyle | CParamDisplay::kNoTextStyle;  // 0x5800
constexpr int32_t kBrowserMenuStyle = CParamDisplay::kNoFrame | COptionMenu::kCheckStyle; // 0x4400
constexpr int32_t kThemeMenuStyle = kInvisibleMenuStyle | COptionMenu::kCheckStyle;       // 0x5c00

constexpr CColor kMenuBackColour(32, 32, 32, 0);
constexpr CColor kBrowserTextColour(192, 192, 192, 255);
constexpr CColor kValueSetTextColour(162, 162, 162, 255);
constexpr CColor kZoomLabelColour(PanelColours::kZoomLabel.red, PanelColours::kZoomLabel.green,
                                  PanelColours::kZoomLabel.blue, 255);
constexpr CColor kEditedColour(255, 0, 0, 255);
constexpr CColor kCleanColour(102, 102, 104, 255);

constexpr const char* kCurrentText = "current";
constexpr const char* kOriginalText = "original";
constexpr const char* kPresetsMissing = "Some preset files are missing";
constexpr const char* kThemesMissing = "Some appearance files are missing";

/** left, top, width x height in design units, scaled by sx and sy. */
CRect designRect(double left, double top, double width, double height, float sx, float sy)
{
    // Example: designRect(5, 14, 39, 19) at sx 2 and sy 1.5 is (10, 21, 88, 49.5).
    return CRect(left * sx, top * sy, (left + width) * sx, (top + height) * sy);
}

/** Appends (or inserts at index) an entry whose title is taken as it is (the kit turns a title
    of "-" into a separator, which a preset or folder may well be called). */
void addTextEntry(COptionMenu* menu, const std::string& title, int32_t index = -1)
{
    auto* item = new CMenuItem("");
    item->setTitle(title.c_str());
    menu->addEntry(item, index);
}

void addMissingFilesEntry(COptionMenu* menu, const char* text)
{
    // The notice follows a separator and is disabled, so it cannot be chosen; updatePresetMenu
    // refills when it meets such an entry.
    menu->addSeparator();
    menu->addEntry(text, -1, CMenuItem::kDisabled);
}

/** The highest index a previous / next button may reach: one per real entry. */
void setKickRange(CControl* kick, size_t entries)
{
    kick->setMin(0.f);
    // Example: 12 entries allow 0 to 11 and none allows 0 to 0; the separator and the
    // missing-files notice lie outside this range.
    kick->setMax(entries > 0 ? static_cast<float>(entries - 1) : 0.f);
}
} // namespace

ToolBar::ToolBar(PresetManager& presets, EditorToPluginCoreInterface& core, ToolBarListener& listener,
                 AppearanceManager& themes, Platform::Logger& logger)
    : m_presetManager(presets), m_core(core), m_listener(listener), m_appearanceManager(themes),
      m_logger(logger)
{
}

ToolBar::~ToolBar() = default;

std::shared_ptr<void> ToolBar::lockLibrary() const
{
    // Without a lock function the holder is null and nothing is locked; callers keep the holder in
    // a local, so the lock lasts to the end of their block.
    return m_lockLibrary ? m_lockLibrary() : nullptr;
}

void ToolBar::setToolbarRects(const CRect& themeMenuRect, const CRect& fillerRect)
{
    m_themeMenuRect = themeMenuRect;
    m_toolbarFillerRect = fillerRect;
}

void ToolBar::forgetViews()
{
    m_frame = nullptr;
    m_mainMenu = m_bankMenu = m_presetMenu = m_themeMenu = nullptr;
    m_bankKick = m_presetKick = nullptr;
    m_zoomControl = nullptr;
    m_saveDialog = nullptr;
    m_saveButton = nullptr;
    m_compareLabel = m_valueSetLabel = nullptr;
    // Both menus now count as built from no revision. With no frame, valueChanged, programChanged,
    // setInitialSelections, onZoom and the resync methods return early until the views are built
    // again.
    m_bankMenuRevision = m_presetMenuRevision = kNoRevision;
    m_presetMenuCategory.clear();
}

// --- building the views ---

void ToolBar::CreateToolBarView(CRect& editorRect, CFrame* frame, float sx, float sy, int zoomTag,
                                ScaledFontFactory* fonts, int menuFlags)
{
    // Old pointers are dropped first, so a null frame or font factory leaves the toolbar with no
    // views at all.
    forgetViews();
    if (!frame || !fonts)
        return;
    m_frame = frame;
    m_fontFactory = fonts;
    CFontDesc* bigFont = fonts->getScaledBigFont();
    const char* fontName = bigFont->getName();

    m_mainMenu =
        new COptionMenu(designRect(5, 14, 39, 19, sx, sy), this, -1, nullptr, nullptr, kInvisibleMenuStyle);
    // The theme check comes first, so the library lock is taken only when every theme file loaded.
    const bool someFileFailed = !m_appearanceManager.allThemeFilesLoaded() || [this]
    {
        auto lock = lockLibrary();
        return !m_presetManager.allPresetFilesLoaded();
    }();
    struct Entry
    {
        int bit;
        std::string text;
    };
    const std::string webAddress = kMakerWebAddress;
    const std::string webDomain =
        webAddress.substr(webAddress.find("//") == std::string::npos ? 0 : webAddress.find("//") + 2);
    const Entry entries[] = {
        {kMenuWebPage, webDomain},
        {kMenuAbout, "about and help"},
        {kMenuExplorePresets, "explore user presets"},
        {kMenuExploreThemes, "explore user appearance themes"},
        {kMenuReloadThemes, "reload appearance themes"},
        {kMenuConvertOldPresets, "convert old preset / bank file"},
        {kMenuDiagnosticLog, "open diagnostic log"},
    };
    for (const Entry& entry : entries)
    {
        // An entry appears only when its bit is in menuFlags; the diagnostic log also needs a
        // theme or preset file to have failed to load.
        if (!(menuFlags & entry.bit) || (entry.bit == kMenuDiagnosticLog && !someFileFailed))
            continue;
        m_mainMenu->addEntry(entry.text.c_str())->setTag(entry.bit);
    }
    m_mainMenu->setBackColor(kMenuBackColour);
    frame->addView(m_mainMenu);

    m_compareLabel = new CSimpleLabel(designRect(54, 10, 59, 16, sx, sy), true, kCenterText);
    m_compareLabel->setString128("compare");
    m_compareLabel->setDisplayFont(nullptr, fontName);
    m_compareLabel->setListener(this);
    frame->addView(m_compareLabel);

    m_valueSetLabel = new CSimpleLabel(designRect(54, 32, 59, 14, sx, sy), false, kCenterText);
    m_valueSetLabel->setString128(kCurrentText);
    m_valueSetLabel->setDisplayFont(nullptr, fontName);
    // The value-set label only shows text; clicks go to the compare label, whose listener is the
    // toolbar.
    m_valueSetLabel->setMouseEnabled(false);
    m_valueSetLabel->setFontColourOnly(kValueSetTextColour);
    frame->addView(m_valueSetLabel);

    CRect bankKickRect = designRect(192, 32, 220, 12, sx, sy);
    // The kicks are made before the menus are filled, because filling a menu sets its kick's
    // range.
    m_bankKick = new CKickPreviousNext(bankKickRect, this, -1);
    frame->addView(m_bankKick);
    CRect presetKickRect = designRect(414, 32, 264, 12, sx, sy);
    m_presetKick = new CKickPreviousNext(presetKickRect, this, -1);
    frame->addView(m_presetKick);

    m_bankMenu =
        new COptionMenu(designRect(192, 5, 220, 26, sx, sy), this, -1, nullptr, nullptr, kBrowserMenuStyle);
    m_presetMenu =
        new COptionMenu(designRect(414, 5, 257, 26, sx, sy), this, -1, nullptr, nullptr, kBrowserMenuStyle);
    for (COptionMenu* menu : {m_bankMenu, m_presetMenu})
    {
        menu->setBackColor(kMenuBackColour);
        menu->setFontColor(kBrowserTextColour);
        menu->setFont(bigFont);
    }
    addBanksToMenu();
    // The bank menu is filled and set to its first entry before the preset menu is filled, because
    // addPresetsToMenu lists the bank menu's current entry.
    m_bankMenu->setValue(0.f);
    frame->addView(m_bankMenu);
    addPresetsToMenu();
    m_presetMenu->setValue(0.f);
    frame->addView(m_presetMenu);

    const CCoord right = editorRect.right;
    const CRect zoomRect(right - 53 * sx, 10 * sy, right - 2 * sx, 26 * sy);
    m_zoomControl = new CKickTwiceZoom(zoomRect, this, zoomTag);
    m_zoomControl->setMin(0.f);
    m_zoomControl->setMax(kMaxZoomLevel);
    frame->addView(m_zoomControl);

    // Beside the zoom control; the one- and two-pixel margins are not scaled.
    const CRect zoomLabelRect(zoomRect.left - (zoomRect.getWidth() - 15 * sx) + 1, zoomRect.top + 2,
                              zoomRect.left - 1, zoomRect.bottom - 2);
    // Example at sx 1: a 51-wide zoom control gives a label 34 wide that ends one pixel left of
    // it.
    auto* zoomLabel = new CSimpleLabel(zoomLabelRect, false, kRightText);
    zoomLabel->setString128("zoom");
    zoomLabel->setFontColourOnly(kZoomLabelColour);
    frame->addView(zoomLabel);

    // The painted background reports where the theme mark is; without a report, the mark's
    // place on the design panel.
    const CRect themeRect = m_themeMenuRect.isEmpty() ? designRect(698, 5, 45, 26, sx, sy) : m_themeMenuRect;
    m_themeMenu = new COptionMenu(themeRect, this, -1, nullptr, nullptr, kThemeMenuStyle);
    addThemesToMenu();
    // The notice comes after the themes, so the indices of the theme entries stay the theme
    // indices.
    if (!m_appearanceManager.allThemeFilesLoaded())
        addMissingFilesEntry(m_themeMenu, kThemesMissing);
    m_themeMenu->setBackColor(kMenuBackColour);
    frame->addView(m_themeMenu);

    frame->addView(new CView(m_toolbarFillerRect));

    m_saveDialog = makeSaveDialog(editorRect);
    // The button takes over the reference to the dialog and becomes its result handler, so the
    // dialog's end reaches valueChanged through the button.
    m_saveButton =
        new MultiActionDialogButton(designRect(122, 10, 59, 16, sx, sy), this, -1, "save", m_saveDialog);
    m_saveButton->setDisplayFont(nullptr, fontName);
    frame->addView(m_saveButton);
}

void ToolBar::addThemesToMenu()
{
    for (unsigned long i = 0; i < m_appearanceManager.numThemes(); ++i)
        addTextEntry(m_themeMenu, m_appearanceManager.getAppearanceName(i));
}

void ToolBar::addBanksToMenu()
{
    std::vector<std::string> categories;
    bool allLoaded = true;
    {
        // The lists and the revision are read under one lock and the menu is filled after it is
        // released; the recorded revision is the one these categories came from.
        auto lock = lockLibrary();
        categories = m_presetManager.getCategories();
        allLoaded = m_presetManager.allPresetFilesLoaded();
        m_bankMenuRevision = m_presetManager.getRevision();
    }
    for (const std::string& category : categories)
        addTextEntry(m_bankMenu, category);
    // The kick's range covers the categories only, not the notice added next.
    setKickRange(m_bankKick, categories.size());
    if (!allLoaded)
        addMissingFilesEntry(m_bankMenu, kPresetsMissing);
}

void ToolBar::addPresetsToMenu()
{
    const CMenuItem* category = m_bankMenu->getCurrent();
    // With no current bank entry the preset menu stays empty, and its revision and category are
    // left as they were.
    if (!category)
        return;
    std::vector<std::string> names;
    bool allLoaded = true;
    {
        auto lock = lockLibrary();
        for (const Program* program : m_presetManager.getProgramsInCategory(category->getTitle()))
            names.push_back(program->getName());
        allLoaded = m_presetManager.allPresetFilesLoaded();
        m_presetMenuRevision = m_presetManager.getRevision();
        m_presetMenuCategory = category->getTitle();
    }
    for (const std::string& name : names)
        addTextEntry(m_presetMenu, name);
    setKickRange(m_presetKick, names.size());
    if (!allLoaded)
        addMissingFilesEntry(m_presetMenu, kPresetsMissing);
}

// --- showing the state ---

void ToolBar::setInitialSelections(float zoomLevel, int themeIndex, AboutBoxText* aboutText)
{
    m_aboutBoxText = aboutText;
    if (!m_frame)
        return;
    // An index outside the theme menu falls back to the first theme.
    m_themeMenu->setValue(
        themeIndex >= 0 && themeIndex < m_themeMenu->getNbEntries() ? static_cast<float>(themeIndex) : 0.f);
    m_listener.setColours(m_themeMenu->getCurrentIndex());
    // A non-finite zoom level becomes 1; bounceValue then keeps the value between 0 and
    // kMaxZoomLevel.
    m_zoomControl->setValue(std::isfinite(zoomLevel) ? zoomLevel : 1.f);
    m_zoomControl->bounceValue();
    showCurrentProgram();
}

void ToolBar::showCurrentProgram()
{
    unsigned long category = 0;
    unsigned long program = 0;
    {
        // The indices are read under the lock, which is released before programChanged takes it
        // again for its own reads.
        auto lock = lockLibrary();
        category = m_presetManager.getCurrentCategoryIndex();
        program = m_presetManager.getCurrentProgramIndex();
    }
    programChanged(category, program);
}

void ToolBar::programChanged(unsigned long category, unsigned long program)
{
    if (!m_frame)
        return;
    // A menu is built again only when the library's lists changed since it was built (or it
    // lists another category): a host that loads its state or a MIDI program change often
    // only changes which program is current.
    unsigned long revision = 0;
    {
        auto lock = lockLibrary();
        revision = m_presetManager.getRevision();
    }
    // The bank menu is updated and set first, because the preset menu's checks below read its
    // current entry.
    if (revision != m_bankMenuRevision)
        updateBankMenu();
    m_bankMenu->setValue(static_cast<float>(category));
    if (revision != m_presetMenuRevision)
        updatePresetMenu();
    else if (const CMenuItem* shownCategory = m_bankMenu->getCurrent();
             !shownCategory || m_presetMenuCategory != shownCategory->getTitle())
    {
        // The revision is the same but another bank is shown, so that bank's presets replace the
        // old list.
        m_presetMenu->removeAllEntry();
        addPresetsToMenu();
    }
    m_presetMenu->setValue(static_cast<float>(program));
    resyncToolbarPresetControls();
}

void ToolBar::updateBankMenu()
{
    // The categories change seldom (most changes add a program to one of them): the menu is
    // filled again only when they differ from its entries.
    bool same = !m_bankMenu->isPopupOpen();
    {
        auto lock = lockLibrary();
        const std::vector<std::string> categories = m_presetManager.getCategories();
        same = same && m_presetManager.allPresetFilesLoaded() &&
               categories.size() == static_cast<size_t>(m_bankMenu->getNbEntries());
        for (size_t i = 0; i < categories.size() && same; ++i)
            same = categories[i] == m_bankMenu->getEntry(static_cast<int32_t>(i))->getTitle();
        if (same)
            m_bankMenuRevision = m_presetManager.getRevision();
    }
    if (same)
        return;
    m_bankMenu->removeAllEntry();
    addBanksToMenu();
}

void ToolBar::updatePresetMenu()
{
    const CMenuItem* category = m_bankMenu->getCurrent();
    const int32_t shown = m_presetMenu->getNbEntries();
    // Another category, the notice of missing files or an open list: filled anew.
    bool refill = !category || m_presetMenuCategory != category->getTitle() || m_presetMenu->isPopupOpen();
    for (int32_t i = 0; i < shown && !refill; ++i)
        refill = !m_presetMenu->getEntry(i)->isChoosable();
    // Otherwise the entries stay where the library still lists their programs, in the same
    // order, and the programs it lists besides (a host chunk adds one) are inserted: a long
    // «Project presets» list is not built again for each chunk.
    std::vector<std::pair<int32_t, std::string>> added; // final index and name, ascending
    size_t count = 0;
    if (!refill)
    {
        auto lock = lockLibrary();
        const std::vector<Program*> programs = m_presetManager.getProgramsInCategory(category->getTitle());
        int32_t kept = 0;
        for (size_t i = 0; i < programs.size(); ++i)
        {
            // Example: shown [A, C] and library [A, B, C] keep A and C and queue B for index 1.
            // Shown [A, C] and library [C] keep nothing, so kept differs from shown and the menu
            // is refilled.
            if (kept < shown && programs[i]->getName() == m_presetMenu->getEntry(kept)->getTitle())
                ++kept;
            else
                added.emplace_back(static_cast<int32_t>(i), programs[i]->getName());
        }
        count = programs.size();
        refill = kept != shown || !m_presetManager.allPresetFilesLoaded();
        if (!refill)
            m_presetMenuRevision = m_presetManager.getRevision();
    }
    if (refill)
    {
        m_presetMenu->removeAllEntry();
        addPresetsToMenu();
        return;
    }
    // The insertions run in ascending final index, so each one lands in place behind the entries
    // already ordered before it.
    for (const auto& [index, name] : added)
        addTextEntry(m_presetMenu, name, index);
    // The range covers every listed program, kept and inserted.
    setKickRange(m_presetKick, count);
}

void ToolBar::resyncToolbarPresetControls()
{
    if (!m_frame)
        return;
    bool showsEdits = true;
    {
        auto lock = lockLibrary();
        const Program* program = m_presetManager.getCurrentProgram();
        // Without a current program the label reads "current" and nothing counts as edited.
        showsEdits = !program || program->getGetValueSetType() == Program::VALUE_CURRENT;
        m_dirtyShown = program && program->isDirty();
    }
    m_valueSetLabel->setString128(showsEdits ? kCurrentText : kOriginalText);
    m_compareLabel->setFontColourOnly(m_dirtyShown ? kEditedColour : kCleanColour);
    // The kicks follow the menus, so previous and next step from the entry that is shown.
    m_bankKick->setValue(m_bankMenu->getValue());
    m_presetKick->setValue(m_presetMenu->getValue());
}

void ToolBar::checkIfPresetBecameDirty()
{
    // Only a change from clean to edited is looked for here; the way back is shown when
    // resyncToolbarPresetControls runs after a selection or program change.
    if (m_dirtyShown || !m_frame)
        return;
    bool dirty = false;
    {
        auto lock = lockLibrary();
        const Program* program = m_presetManager.getCurrentProgram();
        dirty = program && program->isDirty();
    }
    if (dirty)
    {
        m_dirtyShown = true;
        resyncToolbarPresetControls();
    }
}

void ToolBar::onZoom(CView* view, const CRect& newSize)
{
    if (!m_frame || !view)
        return;
    if (view == m_saveButton)
    {
        m_saveButton->setViewSize(newSize);
        CRect area = m_frame->getViewSize();
        // The save button's display area becomes the whole frame, moved to (0, 0).
        m_saveButton->setDisplayArea(area.moveTo(0, 0));
    }
    else if (view == m_bankMenu || view == m_presetMenu)
        static_cast<COptionMenu*>(view)->setFont(m_fontFactory->getScaledBigFont());
}

// --- events ---

void ToolBar::valueChanged(CControl* control)
{
    if (!m_frame || !control)
        return;
    SharedPointer<CFrame> keepFrame(m_frame); // an action may show or close modal views
    if (control == m_bankKick)
    {
        // A kick moves its menu to its value, then the same handler as a choice in that menu runs.
        m_bankMenu->setValue(m_bankKick->getValue());
        handleBankChanged();
    }
    else if (control == m_presetKick)
    {
        m_presetMenu->setValue(m_presetKick->getValue());
        handlePresetChanged();
    }
    else if (control == m_bankMenu)
        handleBankChanged();
    else if (control == m_presetMenu)
        handlePresetChanged();
    else if (control == m_compareLabel)
        handleCompare();
    else if (control == m_mainMenu)
        handleMainMenu();
    else if (control == m_saveButton)
    {
        // Value 1 means the dialog is about to show and is filled in; 0 means it ended with an
        // action. A cancelled dialog only hides and sends nothing here.
        if (m_saveButton->getValue() == 1.f)
            fillSaveDialog();
        else
            performSave();
    }
    else if (control == m_themeMenu)
        m_listener.setColours(m_themeMenu->getCurrentIndex());
    else if (control == m_zoomControl)
        m_listener.handleZoom(m_zoomControl->getValue());
    // After each toolbar event the compare label turns to the edited colour if the current preset
    // has become dirty.
    checkIfPresetBecameDirty();
}

void ToolBar::handleBankChanged()
{
    // A new bank always selects its first preset.
    m_presetMenu->removeAllEntry();
    addPresetsToMenu();
    m_presetMenu->setValue(0.f);
    handlePresetChanged();
}

void ToolBar::handlePresetChanged()
{
    const int32_t category = m_bankMenu->getCurrentIndex();
    const int32_t program = m_presetMenu->getCurrentIndex();
    // A negative index means a menu has no current entry. No program is selected then, but the
    // labels are still synced, the core told and the frame redrawn.
    if (category >= 0 && program >= 0)
    {
        auto lock = lockLibrary();
        m_presetManager.selectProgram(static_cast<unsigned long>(category),
                                      static_cast<unsigned long>(program));
    }
    resyncToolbarPresetControls();
    m_core.programChanged();
    m_frame->invalid();
}

void ToolBar::handleCompare()
{
    bool showsEdits = true;
    {
        auto lock = lockLibrary();
        Program* program = m_presetManager.getCurrentProgram();
        // Returning here also releases the lock, as its holder leaves scope.
        if (!program)
            return;
        showsEdits = program->getGetValueSetType() == Program::VALUE_CURRENT;
        // The current edits switch to the initial values and back; the label then names the set
        // now selected.
        program->selectValueSet(showsEdits ? Program::VALUE_INITIAL : Program::VALUE_CURRENT);
    }
    m_valueSetLabel->setString128(showsEdits ? kOriginalText : kCurrentText);
    m_core.paramValueSetChanged();
}

void ToolBar::handleColourSelected()
{
    if (m_themeMenu)
        m_listener.setColours(m_themeMenu->getCurrentIndex());
}

void ToolBar::handleAppearanceReload()
{
    // The listener reloads first; then the menu is rebuilt from the manager's themes and set to
    // the manager's current index.
    m_listener.requestApppearanceReload();
    m_themeMenu->removeAllEntry();
    addThemesToMenu();
    m_themeMenu->setValue(static_cast<float>(m_appearanceManager.getCurrentIndex()));
    m_listener.setColours(m_themeMenu->getCurrentIndex());
}
