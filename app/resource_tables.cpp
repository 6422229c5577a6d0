// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resource_tables.h"

#include <algorithm>
#include <string_view>

#include "aircraft/catalogue.h"
#include "common/ids.h"
#include "shell/platform/window_system.h"

namespace {

using platform::DialogItem;
using platform::DialogItemKind;
using platform::DialogTemplate;
using platform::MenuItem;

using namespace command;
namespace vk = platform::vk;

// Builds the main menu, the keyboard shortcuts and the about and help dialogs as plain data, each
// once, and hands out the kept copies. Command labels and shortcuts both come from the command
// table, so they are changed there, while popup titles, dialog texts and layout are written here.
// Each dialog builder fixes the dialog's size first and then appends items, because the OK button
// is placed from that size. A command that is not in the table, or has no menu text, still gets a
// menu item with its id, but the label is empty.
MenuItem Item(int id) {
  const CommandEntry* c = FindCommand(id);
  return MenuItem{c && c->menuText ? c->menuText : "", id, {}};
}
// A popup carries id 0 because it only opens its items and stands for no command itself. The list
// is taken by value and moved in, so nested popups can be written inline.
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  return MenuItem{text, 0, std::move(items)};
}
// Keeps the order of the ids, which is therefore the order of the items in the menu.
std::vector<MenuItem> Items(std::initializer_list<int> ids) {
  std::vector<MenuItem> items;
  for (int id : ids) items.push_back(Item(id));
  return items;
}

// The eight base models in model order, named and numbered by the catalogue; column picks
// the command column (a part group, or -1 for the Models menu).
std::vector<MenuItem> ModelItems(int column) {
  std::vector<MenuItem> items;
  for (int model = 1; model <= kModelCount; ++model) {
    // A column of 0 or more is cast straight back to PartGroup, so callers must pass a real
    // group's value; only negative values select the Models menu.
    int id = column < 0 ? ModelsMenuCommand(model).value
                        : ReplaceCommand(static_cast<PartGroup>(column), model).value;
    // Model numbers start at 1 for both the name and the command, so the first item is model 1,
    // not 0.
    items.push_back(MenuItem{ModelName(model).value, id, {}});
  }
  return items;
}

platform::MenuTemplate BuildMainMenu() {
  platform::MenuTemplate menu;
  menu.id = resource_id::kMainMenu;
  // The ampersand marks the access key of a title, and titles side by side need different ones:
  // Models uses its o because Main already has the M. Change is the one popup here that nests
  // further popups, and its three part lists differ only in the group handed to ModelItems.
  menu.popups = {
      Popup("&File", Items({kOpenAircraftFile, kSaveAircraftFile, kOpenPaintScheme,
                             kSavePaintScheme, kExit})),
      Popup("&Main", Items({kControlPanel})),
      Popup("&View", Items({kDesignWorkshop, kBackground, kButtons, kPaintBooth, kChooseColor,
                            kNext, kPrevious, kRotate, kUndo, kRedo, kTrim, kReloadBitmaps, kSideBySide,
                            kFlightSimulator, kRealFlight, kPlane1, kPlane2})),
      Popup("&Change",
            {Popup("Current &View", Items({kTopView, kSideView, kBottomView, kResetView})),
             Popup("&Canopy", Items({kCanopyOpaque, kCanopyTransparent})),
             Popup("&Fuselage", ModelItems(static_cast<int>(PartGroup::Fuselage))),
             Popup("&Wing", ModelItems(static_cast<int>(PartGroup::Wing))),
             Popup("&Horizontal Stab", ModelItems(static_cast<int>(PartGroup::Stab)))}),
      Popup("M&odels", ModelItems(-1)),
      Popup("&Help", Items({kAbout, kDemoHelp, kWorkshopHelp, kDataSheet})),
  };
  return menu;
}

// BuildAccelerators passes the upper half of a key on as platform modifier bits without
// translating it, so the two sets of flags must agree. If either side is renumbered, the build
// stops here instead of shortcuts answering to the wrong modifier.
static_assert(kWithShift >> 16 == int(platform::modifier::kShift) &&
              kWithControl >> 16 == int(platform::modifier::kControl));

platform::AcceleratorTable BuildAccelerators() {
  platform::AcceleratorTable table{resource_id::kAccelerators, {}};
  // A command gets one entry for each nonzero key, so it may have several shortcuts or none; 0
  // marks an empty slot. The low 16 bits are the key and the high 16 the modifiers: 0x00010041
  // splits into key 0x41 and modifiers 1. The cast to unsigned makes the shift fill with zeros.
  for (const CommandEntry& c : CommandTable())
    for (int key : c.keys)
      if (key != 0) table.entries.push_back({key & 0xFFFF, c.id, uint32_t(key) >> 16});
  return table;
}

// Stacks static texts from the top; each gets as many lines as its text needs at about 3.8
// dialog units per character (a dialog unit is a quarter of the average character width), so
// the fields never overlap.
void StackStatics(DialogTemplate& dialog, int left, int top, int width,
                  std::initializer_list<const char*> texts) {
  // The factor 3.8 is kept in whole numbers as 38 tenths: a width of 393 gives 3930 / 38 = 103
  // characters, and 360 gives 94. The floor of 1 matters for widths under 4, where the division
  // gives 0 and the wrap test below would no longer match once a line had begun.
  const int charsPerLine = std::max(1, width * 10 / 38);
  int y = top;
  for (const char* text : texts) {
    // Here lines counts finished lines and column the characters on the open one. Breaks fall at a
    // fixed count without regard to words, so the result is an estimate of the real wrapping.
    int lines = 0, column = 0;
    for (std::string_view t = text; char c : t) {
      // One test covers both kinds of break, so a newline that arrives just as the line is full
      // ends it once and adds no blank line.
      if (c == '\n' || column == charsPerLine) {
        ++lines;
        column = 0;
      }
      // The character that did not fit is the first of the next line, so it is counted after the
      // reset; a newline takes up no column.
      if (c != '\n') ++column;
    }
    // Counts the last, unfinished line. With 103 per line, 250 characters finish two lines and
    // leave 44, which makes three. A text that ends in a newline leaves column at 0 and gets no
    // extra line.
    if (column > 0) ++lines;
    // A line is 8 units high, so three lines take 24. An empty text counts no lines but still gets
    // the height of one.
    const int height = std::max(1, lines) * 8;
    dialog.items.push_back(DialogItem{DialogItemKind::Static, -1, text, left, y, width, height});
    // One unit of space separates neighbouring texts. Nothing here compares y with the dialog's
    // height, so when texts grow, the builder's height has to be raised to keep them clear of the
    // OK button.
    y += height + 1;
  }
}

// Centres the button and leaves 5 units below it, since it starts 19 above the bottom edge and is
// 14 high. For the 250 by 121 about box that gives left 100 and top 102. The dialog's width and
// height must be set before the call.
DialogItem OkButton(const DialogTemplate& dialog) {
  return DialogItem{DialogItemKind::DefaultButton,
                    platform::kIdOk,
                    "OK",
                    (dialog.width - 50) / 2,
                    dialog.height - 19,
                    50,
                    14};
}

DialogTemplate BuildAbout() {
  DialogTemplate d{resource_id::kAboutDialog, "Wingloft", "MS Sans Serif", 8, 250, 121, {}};
  d.items.push_back(DialogItem{DialogItemKind::Icon, -1, "", 11, 14, 21, 20});
  // Placed by hand, not stacked: the newline makes two lines, which fit the 20 units of height.
  d.items.push_back(
      DialogItem{DialogItemKind::Static, -1, "Wingloft  Demo \nVersion 1.3", 45, 22, 190, 20});
  d.items.push_back(OkButton(d));
  return d;
}

DialogTemplate BuildWorkshopHelp() {
  DialogTemplate d{resource_id::kWorkshopHelpDialog, "Wingloft", "Verdana", 8, 407, 329, {}};
  d.items.push_back(DialogItem{DialogItemKind::Icon, -1, "", 375, 7, 21, 20});
  // The heading is stacked by itself with width 360, so it ends at 367, short of the icon that
  // starts at 375.
  StackStatics(d, 7, 10, 360, {"Design Workshop Help"});
  // Each comma starts a new static with its own position, while literals without a comma between
  // them join into one text. A sentence split over two entries therefore always breaks at that
  // point on screen.
  StackStatics(
      d, 7, 32, 393,
      {"With Design Workshop you create a virtual 3D-model aircraft from a group of parts. "
       "Instead of drawing the aircraft, like you would have to do with a CAD program, you just "
       "click on a selection of pre-drawn parts.",
       "Design Workshop will assemble and draw the aircraft from the parts you select.",
       "Design Workshop opens with a Cap 232 as the Base Model. A different aircraft can be "
       "selected from the Base Model list on the right side of the screen. After you select one "
       "of the models, if you don't intend to modify the",
       "aircraft, press the \"Next Step\" button.",
       "Modifications to the Base Model include Replace, Change Size and Position. Each of these "
       "modifications can be applied to the Fuselage, Wing and Horizontal Stab.",
       "REPLACE Button",
       "The Replace button brings up a list of available model parts. To swap model parts, just "
       "click on any part that's on the list. Click on the Up/Down arrows to view more parts.",
       "CHANGE SIZE Button",
       "The Change Size modifier works by stretching or shrinking a model part in length, width "
       "or height.",
       "POSITION Button",
       "The Position modifier is useful for placing a model part higher, lower, forward or aft "
       "of its current position.",
       "OPEN and SAVE Buttons \nWith the Open and Save buttons you can save and retrieve the "
       "completed model aircraft design. Note: The option to save it in a format for export to "
       "other programs is not working at this time.",
       "NEXT STEP Button",
       "The Next Step button opens the Paint Booth window. This is where you can apply color to "
       "the model aircraft. After painting the model, the final design step is the View Model "
       "window."});
  d.items.push_back(OkButton(d));
  return d;
}

DialogTemplate BuildDemoHelp() {
  DialogTemplate d{resource_id::kDemoHelpDialog, "Demo Help - Tips", "Verdana", 8, 407, 407, {}};
  d.items.push_back(DialogItem{DialogItemKind::Icon, -1, "", 375, 7, 21, 20});
  StackStatics(d, 7, 10, 360, {"Demo Program Help"});
  // The newline after a title such as "Control Panel:" puts it on a line of its own within the
  // same static, so no gap separates it from its text.
  StackStatics(
      d, 7, 26, 393,
      {"Control Panel:\nRight click with the mouse to bring up Control Panel, where you'll find "
       "program Functions and Display options.",
       "Paint Booth Tips:\nThe Paint Booth window is where you can change colors on the fuselage, "
       "wings, tail section, landing gear and spinner. Start by pressing the COLOR button to "
       "select a new color. Next, click on the fuselage bitmap to apply",
       "the new color. The 3D-model will also change to the new color. The NEXT button moves on "
       "to the wing and tail section bitmaps.   Note: To change the paint scheme trim graphics, "
       "press M (View / Trim) for the next trim of the bitmap shown",
       "in the Demo program. Also, to save the color scheme press the SAVE button (or File / Save "
       "Paint Scheme), and to load one use File / Open Paint Scheme.",
       "NEXT STEP Button\nAfter painting the airplane model, the final design step is the VIEW "
       "MODEL Window. Note: The Flight Simulator for viewing the finished model in flight can be "
       "activated from Control Panel or Top Menu / View / Flight Sim.",
       "Rotate Model using the Mouse:\nPlace the mouse cursor over the 3D-model.  Press the left "
       "mouse button and drag the mouse in any direction. The model will rotate and it will "
       "continue to do so until you release the mouse button to stop it.",
       "Rotate Model using the Keyboard:",
       "You can also use the keyboard \u2018arrow\u2019 keys to rotate the plane.  The model will "
       "rotate in any of the 4 'arrow' key directions.  Additional motion can be achieved by "
       "pressing  SHIFT + any arrow key and  CTRL + any",
       "arrow key.  Also, the model will auto-rotate in a horizontal direction when you press "
       "the space bar on the keyboard.  Press the space bar again and it will stop.",
       "View Model Buttons:\nOn the bottom right corner of the screen there are two sets of "
       "button controls: one to control position and the other to control rotation. Click on "
       "the \u2018arrow\u2019 buttons on the controls to rotate and position the model.",
       "To the left of the position and rotation controls there are 3 buttons for the top, side "
       "and bottom views of the",
       "model. Then, directly under these are the buttons for Paint Booth (PB),  Plane #1 (P1),  "
       "Plane #2 (P2),  Design Workshop (DW),  Reset View (R),  Twin airplanes (2x)  and  "
       "Auto-Rotate (circle w/arrow).",
       "Flight Simulator: \nThis is a simple flight simulator. Gravity or friction does not "
       "affect the model, so it always flies at a constant speed. Press the space bar to start "
       "flying. Press it again to stop. If the plane flies out of view, press the ESC ",
       "key to start over. You can adjust the flight speed from Control Panel. To fly using the "
       "keyboard, use the arrow keys for elevator and ailerons. SHIFT + arrow key for rudder. To "
       "fly using the mouse, just drag the ",
       "mouse to control the model airplane. During turns, rolls or loops, keep the left mouse "
       "button pressed.\nThe Flight Simulator can be activated from Control Panel or go to Top "
       "Menu / View / Flight Simulator."});
  d.items.push_back(OkButton(d));
  return d;
}

}  // namespace

const platform::MenuTemplate& MainMenuTemplate() {
  // A local static is built on the first call and lives until the program ends, so the returned
  // reference stays valid and later calls do no building.
  static const platform::MenuTemplate menu = BuildMainMenu();
  return menu;
}

const platform::AcceleratorTable& MainAccelerators() {
  static const platform::AcceleratorTable table = BuildAccelerators();
  return table;
}

const platform::DialogTemplate* FindDialogTemplate(int id) {
  // The first call builds all three dialogs, whichever id is asked for. The pointers returned
  // below refer to these statics, so repeated lookups of one id give the same address.
  static const DialogTemplate about = BuildAbout();
  static const DialogTemplate workshopHelp = BuildWorkshopHelp();
  static const DialogTemplate demoHelp = BuildDemoHelp();
  switch (id) {
    case resource_id::kAboutDialog:
      return &about;
    case resource_id::kWorkshopHelpDialog:
      return &workshopHelp;
    case resource_id::kDemoHelpDialog:
      return &demoHelp;
  }
  return nullptr;
}
