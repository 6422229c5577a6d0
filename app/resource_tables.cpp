#include "app/resource_tables.h"

#include <algorithm>
#include <string_view>

#include "aircraft/catalogue.h"
#include "app/resource_ids.h"
#include "shell/platform/window_system.h"

namespace {

using platform::DialogItem;
using platform::DialogItemKind;
using platform::DialogTemplate;
using platform::MenuItem;

MenuItem Item(const char* text, int commandId) {
  return MenuItem{text, commandId, {}};
}
MenuItem Popup(const char* text, std::vector<MenuItem> items) {
  return MenuItem{text, 0, std::move(items)};
}

// The eight base models in model order; column picks the command column of the catalogue.
std::vector<MenuItem> ModelItems(int column) {
  std::vector<MenuItem> items;
  for (int model = 1; model <= kModelCount; ++model) {
    int id = column < 0 ? ModelsMenuCommand(model).value
                        : ReplaceCommand(static_cast<PartGroup>(column), model).value;
    items.push_back(MenuItem{ModelName(model).value, id, {}});
  }
  return items;
}

platform::MenuTemplate BuildMainMenu() {
  platform::MenuTemplate menu;
  menu.id = resource_id::kMainMenu;
  menu.popups = {
      Popup("&File", {Item("&Open Aircraft File\t O", 40066),
                      Item("Sa&ve Aircraft File\t V", 40067), Item("E&xit\t Q", 40006)}),
      Popup("&Main", {Item("&Control Panel - Right Click", 40029)}),
      Popup("&View", {Item("&Design Workshop\t D", 40063), Item("&Background\t F1", 40007),
                      Item("B&uttons\t F2", 40008), Item("&Paint Booth\t F3", 40011),
                      Item("&Choose Color\t F4", 40013), Item("&Next\t F5", 40012),
                      Item("P&revious\t F6", 40014), Item("R&otate\t F7", 40026),
                      Item("&Undo\t F8", 40027), Item("R&eload Bitmaps\t F9", 40031),
                      Item("&Side by side\t F10", 40032), Item("&Flight Simulator\t F11", 40033),
                      Item("Plane #&1\t 1", 40035), Item("Plane #&2\t 2", 40036)}),
      Popup(
          "&Change",
          {Popup("Current &View", {Item("&Top View\tT", 40039), Item("&Side View\tS", 40038),
                                   Item("&Bottom View\tB", 40040), Item("&Reset View\tR", 40041)}),
           Popup("&Canopy", {Item("O&paque\t   P", 40045), Item("Tra&nsparent\t   N", 40044)}),
           Popup("&Fuselage", ModelItems(static_cast<int>(PartGroup::Fuselage))),
           Popup("&Wing", ModelItems(static_cast<int>(PartGroup::Wing))),
           Popup("&Horizontal Stab", ModelItems(static_cast<int>(PartGroup::Stab)))}),
      Popup("M&odels", ModelItems(-1)),
      Popup("&Help", {Item("&About", 40009), Item("&Demo Help", 40028),
                      Item("D&esign Workshop Help", 40065)}),
  };
  return menu;
}

platform::AcceleratorTable BuildAccelerators() {
  namespace vk = platform::vk;
  return platform::AcceleratorTable{
      resource_id::kAccelerators,
      {
          {'1', 40035},           {'2', 40036},          {'B', 40040},          {'D', 40063},
          {'N', 40044},           {'P', 40045},          {'R', 40041},          {'T', 40039},
          {vk::kF9, 40031},       {vk::kNumpad1, 40035}, {vk::kNumpad2, 40036}, {vk::kAdd, 40042},
          {vk::kSubtract, 40043}, {'O', 40066},          {'Q', 40006},          {'S', 40038},
          {'V', 40067},           {vk::kF10, 40032},     {vk::kF1, 40007},      {vk::kF2, 40008},
          {vk::kF3, 40011},       {vk::kF4, 40013},      {vk::kF5, 40012},      {vk::kF6, 40014},
          {vk::kF7, 40026},       {vk::kF8, 40027},      {vk::kF11, 40033},
      }};
}

// Stacks static texts from the top; each gets as many lines as its text needs at about 3.8
// dialog units per character (a dialog unit is a quarter of the average character width), so
// the fields never overlap.
void StackStatics(DialogTemplate& dialog, int left, int top, int width,
                  std::initializer_list<const char*> texts) {
  const int charsPerLine = std::max(1, width * 10 / 38);
  int y = top;
  for (const char* text : texts) {
    int lines = 0, column = 0;
    for (std::string_view t = text; char c : t) {
      if (c == '\n' || column == charsPerLine) {
        ++lines;
        column = 0;
      }
      if (c != '\n') ++column;
    }
    if (column > 0) ++lines;
    const int height = std::max(1, lines) * 8;
    dialog.items.push_back(DialogItem{DialogItemKind::Static, -1, text, left, y, width, height});
    y += height + 1;
  }
}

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
  d.items.push_back(
      DialogItem{DialogItemKind::Static, -1, "Wingloft  Demo \nVersion 1.3", 45, 22, 190, 20});
  d.items.push_back(OkButton(d));
  return d;
}

DialogTemplate BuildWorkshopHelp() {
  DialogTemplate d{resource_id::kWorkshopHelpDialog, "Wingloft", "Verdana", 8, 407, 329, {}};
  d.items.push_back(DialogItem{DialogItemKind::Icon, -1, "", 375, 7, 21, 20});
  StackStatics(d, 7, 10, 360, {"Design Workshop Help"});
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
  StackStatics(
      d, 7, 26, 393,
      {"Control Panel:\nRight click with the mouse to bring up Control Panel, where you'll find "
       "program Functions and Display options.",
       "Paint Booth Tips:\nThe Paint Booth window is where you can change colors on the fuselage, "
       "wings, tail section, landing gear and spinner. Start by pressing the COLOR button to "
       "select a new color. Next, click on the fuselage bitmap to apply",
       "the new color. The 3D-model will also change to the new color. The NEXT button moves on "
       "to the wing and tail section bitmaps.   Note: The mechanism for changing the paint "
       "scheme trim graphics is not yet working",
       "in the Demo program. Also, the function to load and save color schemes is not working at "
       "present.",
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
  static const platform::MenuTemplate menu = BuildMainMenu();
  return menu;
}

const platform::AcceleratorTable& MainAccelerators() {
  static const platform::AcceleratorTable table = BuildAccelerators();
  return table;
}

const platform::DialogTemplate* FindDialogTemplate(int id) {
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
