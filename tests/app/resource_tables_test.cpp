// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resource_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/design_app.h"
#include "app/program_resources.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/window_system.h"
#include "tests/support/test_devices.h"

namespace {

// "popup/sub/item=id" for every item, depth first.
void Flatten(const std::vector<platform::MenuItem>& items, const std::string& path,
             std::vector<std::string>& out) {
  // An item with an empty popup list counts as a command and gives one line. A popup gives no line
  // of its own, only its text and a slash in front of whatever lies below it, so Exit in the File
  // popup comes out as "&File/E&xit\t Q=40006". Menu order is kept, which lets the caller compare
  // whole lists.
  for (const auto& item : items) {
    if (item.popup.empty())
      out.push_back(path + item.text + "=" + std::to_string(item.command));
    else
      Flatten(item.popup, path + item.text + "/", out);
  }
}

// Names and ids are paired by position, so the ids must be given in the order of the names and
// there must be eight of them. With the fuselage ids, the third name "P&attern" gets the third id,
// 40070.
std::vector<std::string> EightModels(const std::string& path, std::vector<int> ids) {
  const char* names[] = {"&Cap 232",    "&Low Wing",   "P&attern",  "&High Wing",
                         "RC B&iplane", "RC B&onanza", "RC &Extra", "RC &Trainer"};
  std::vector<std::string> out;
  for (int i = 0; i < 8; ++i) out.push_back(path + names[i] + "=" + std::to_string(ids[i]));
  return out;
}

TEST(ResourceTables, MainMenu) {
  // The comparison at the end is of whole vectors, so this list has to follow the menu's own
  // order. A moved item, a shifted ampersand or a different number of spaces after a tab fails the
  // test just as a wrong id does.
  std::vector<std::string> expected = {
      "&File/&Open Aircraft File\t O=40066",
      "&File/Sa&ve Aircraft File\t V=40067",
      "&File/Open &Paint Scheme...=40101",
      "&File/Save Paint &Scheme...=40100",
      "&File/E&xit\t Q=40006",
      "&Main/&Control Panel - Right Click=40029",
      "&View/&Design Workshop\t D=40063",
      "&View/&Background\t F1=40007",
      "&View/B&uttons\t F2=40008",
      "&View/&Paint Booth\t F3=40011",
      "&View/&Choose Color\t F4=40013",
      "&View/&Next\t F5=40012",
      "&View/P&revious\t F6=40014",
      "&View/R&otate\t F7=40026",
      "&View/&Undo\t F8=40027",
      "&View/Redo\t Shift+F8=40102",
      "&View/Tri&m\t M=40103",
      "&View/R&eload Bitmaps\t F9=40031",
      "&View/&Side by side\t F10=40032",
      "&View/&Flight Simulator\t F11=40033",
      "&View/Rea&l Flight\t L=40095",
      "&View/Plane #&1\t 1=40035",
      "&View/Plane #&2\t 2=40036",
      "&Change/Current &View/&Top View\tT=40039",
      "&Change/Current &View/&Side View\tS=40038",
      "&Change/Current &View/&Bottom View\tB=40040",
      "&Change/Current &View/&Reset View\tR=40041",
      "&Change/&Canopy/O&paque\t   P=40045",
      "&Change/&Canopy/Tra&nsparent\t   N=40044",
  };
  // Appends to the end, so the calls below must also stay in menu order.
  auto add = [&](std::vector<std::string> v) {
    expected.insert(expected.end(), v.begin(), v.end());
  };
  add(EightModels("&Change/&Fuselage/", {40057, 40058, 40070, 40071, 40076, 40077, 40078, 40079}));
  add(EightModels("&Change/&Wing/", {40059, 40060, 40072, 40073, 40080, 40081, 40082, 40083}));
  add(EightModels("&Change/&Horizontal Stab/",
                  {40061, 40062, 40074, 40075, 40084, 40085, 40086, 40087}));
  add(EightModels("M&odels/", {40064, 40017, 40068, 40069, 40088, 40089, 40090, 40091}));
  add({"&Help/&About=40009", "&Help/&Demo Help=40028", "&Help/D&esign Workshop Help=40065",
       "&Help/Design Data &Sheet\t I=40096"});

  const auto& menu = MainMenuTemplate();
  EXPECT_EQ(menu.id, 141);
  std::vector<std::string> popups;
  for (const auto& p : menu.popups) popups.push_back(p.text);
  EXPECT_EQ(popups,
            (std::vector<std::string>{"&File", "&Main", "&View", "&Change", "M&odels", "&Help"}));
  std::vector<std::string> actual;
  Flatten(menu.popups, "", actual);
  EXPECT_EQ(actual, expected);
}

// The key a menu text names after its tab ("F10", "1", "P"), as a virtual key; 0 for none.
int KeyOfMenuText(const std::string& text) {
  // The result has three kinds: a positive key, 0 for a text without a tab, and -1 for a tab
  // followed by something that cannot be read as a key. The caller treats 0 as normal and -1 as a
  // failure.
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return 0;
  // The texts pad the key differently ("\tT", "\t Q", "\t   P"), so any number of spaces is
  // skipped.
  const size_t start = text.find_first_not_of(' ', tab + 1);
  if (start == std::string::npos) return -1;
  const std::string key = text.substr(start);
  // The rest is read again as a text of its own, with a tab put back in front because the function
  // looks for one. "Shift+F8" becomes "\tF8", which gives the code of F8, and the shift bit is
  // then added. An unreadable rest stays -1 and gets no shift bit.
  if (key.rfind("Shift+", 0) == 0) {
    const int plain = KeyOfMenuText("\t" + key.substr(6));
    return plain > 0 ? kWithShift | plain : -1;
  }
  // Letters and digits have their upper-case character code as virtual key. This has to come
  // before the function keys: a plain "F" would otherwise reach std::stoi with an empty string,
  // which throws.
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  // The function keys have consecutive codes, so "F10" is kF1 + 10 - 1, nine past F1.
  if (key[0] == 'F') return platform::vk::kF1 + std::stoi(key.substr(1)) - 1;
  return -1;
}

// The collected pointers point into the given menu tree, so they are good only while that tree
// lives unchanged.
void MenuCommands(const std::vector<platform::MenuItem>& items,
                  std::vector<const platform::MenuItem*>& out) {
  for (const auto& item : items) {
    if (item.popup.empty())
      out.push_back(&item);
    else
      MenuCommands(item.popup, out);
  }
}

TEST(ResourceTables, MenuKeyTextsAndAcceleratorsAgree) {
  namespace vk = platform::vk;
  const auto& table = MainAccelerators();
  EXPECT_EQ(table.id, 113);
  // The key is the virtual key in the low 16 bits with the modifiers above them, the same form
  // KeyOfMenuText returns for a Shift text. emplace refuses a key that is already there, which is
  // how a doubled accelerator shows up.
  std::map<int, int> commandOfKey;
  // Keys with SHIFT or CTRL held carry the modifier bits of the command table.
  for (const auto& a : table.entries)
    EXPECT_TRUE(commandOfKey.emplace(a.virtualKey | int(a.modifiers) << 16, a.command).second)
        << "key twice: " << a.virtualKey;

  std::vector<const platform::MenuItem*> items;
  MenuCommands(MainMenuTemplate().popups, items);
  std::map<int, int> keyedItems;  // command -> key of its menu text
  for (const platform::MenuItem* item : items) {
    const int key = KeyOfMenuText(item->text);
    ASSERT_GE(key, 0) << "unreadable key text: " << item->text;
    if (key == 0) continue;
    keyedItems[item->command] = key;
    // The key is looked up with count first because operator[] would insert a missing key with
    // command 0, and that would also upset the size check below.
    ASSERT_TRUE(commandOfKey.count(key)) << "no accelerator for " << item->text;
    EXPECT_EQ(commandOfKey[key], item->command) << item->text;
  }
  // Every accelerator is named by a menu item, except the two speed keys and the numeric-pad
  // twins of 1 and 2, which send what the main keys send.
  for (const auto& [key, command] : commandOfKey) {
    if (key == vk::kAdd || key == vk::kSubtract) {
      EXPECT_EQ(command, key == vk::kAdd ? 40042 : 40043);
      continue;
    }
    if (key == vk::kNumpad1 || key == vk::kNumpad2) {
      EXPECT_EQ(command, commandOfKey[key == vk::kNumpad1 ? '1' : '2']);
      continue;
    }
    // Redo's second key, as in other programs.
    if (key == (kWithControl | 'Y')) {
      EXPECT_EQ(command, 40102);
      continue;
    }
    // The loop over the menu went from text to accelerator; this goes the other way, so a key that
    // works without being named in the menu is found as well.
    ASSERT_TRUE(keyedItems.count(command)) << "accelerator without menu text: " << key;
    EXPECT_EQ(keyedItems[command], key);
  }
  // The menu texts name 27 keys, and the five exempted above (plus, minus, the two numeric-pad
  // digits and Ctrl+Y) make 32. The count also notices an exempted key that is missing, which the
  // loop over existing entries cannot.
  EXPECT_EQ(commandOfKey.size(), 32u);  // with L, I, Redo's two keys and M
  // The speed commands have no menu item.
  for (const platform::MenuItem* item : items) {
    EXPECT_NE(item->command, 40042);
    EXPECT_NE(item->command, 40043);
  }
}

TEST(ResourceTables, CommandTableHasEachCommandOnceAndEveryEntryIsUsed) {
  std::vector<const platform::MenuItem*> items;
  MenuCommands(MainMenuTemplate().popups, items);
  std::map<int, int> menuCount;
  for (const platform::MenuItem* item : items) ++menuCount[item->command];
  std::map<int, int> seen;
  for (const CommandEntry& c : CommandTable()) {
    // The counter is raised before the comparison, so the first sight of an id gives 1 and a
    // repeat gives 2 and fails.
    EXPECT_EQ(++seen[c.id], 1) << c.id;
    // A 0 in either key slot means the slot is unused. An entry needs a menu text or at least one
    // key, or nothing could send its command.
    const bool hasKey = c.keys[0] != 0 || c.keys[1] != 0;
    EXPECT_TRUE(c.menuText || hasKey) << c.id;
    const auto inMenu = menuCount.find(c.id);
    // An entry with a menu text must be in the menu exactly once, and one without, such as the
    // speed commands, not at all.
    EXPECT_EQ(inMenu == menuCount.end() ? 0 : inMenu->second, c.menuText ? 1 : 0) << c.id;
  }
  // Menu items are unique commands too.
  for (const auto& [command, count] : menuCount) EXPECT_EQ(count, 1) << command;
}

// Every bitmap the program loads by id is there and decodes.
TEST(ResourceTables, EveryBitmapIdResolvesAndDecodes) {
  ProgramResources resources;
  gfx::GraphicsSystemPtr system;
  gfx::DevicePtr device;
  ASSERT_EQ(test_devices::MakeRecordingDevice(&system, &device, nullptr,
                                              test_devices::Windowed({.depth = false})),
            status::kOk);
  // Models count from 1 and surfaces from 0 in the loops below. An id shared by several surfaces
  // stays in the list more than once and is simply decoded again.
  std::vector<int> ids(kUiTextureIds.begin(), kUiTextureIds.end());
  ids.insert(ids.end(), kSpriteTextureIds.begin(), kSpriteTextureIds.end());
  for (int model = 1; model <= kModelCount; ++model)
    for (int surface = 0; surface < kSurfaceCount; ++surface) {
      const StatusOr<int> id = DefaultBitmapId(model, surface);
      ASSERT_TRUE(id.ok()) << model << " " << surface;
      ids.push_back(id.value);
    }
  for (int id : ids) {
    SCOPED_TRACE(id);
    // Checked apart from the decoding, so that a missing bitmap and one that does not decode fail
    // on different lines.
    ASSERT_FALSE(resources.FindBitmap(id).empty());
    gfx::TexturePtr texture;
    ASSERT_EQ(gfx::D3DXCreateTextureFromResourceExA(device.get(), &resources, id, gfx::kDefault,
                                                    gfx::kDefault, 1, 0, gfx::kFormatUnknown,
                                                    gfx::kPoolManaged, gfx::kDefault, gfx::kDefault,
                                                    0, &texture),
              status::kOk);
    EXPECT_GT(texture->level(0).width, 0u);
    EXPECT_GT(texture->level(0).height, 0u);
  }
}

// Keeps the template's order and leaves out icons and buttons, so positions in the result count
// static texts only.
std::vector<std::string> StaticTexts(const platform::DialogTemplate& d) {
  std::vector<std::string> texts;
  for (const auto& item : d.items)
    if (item.kind == platform::DialogItemKind::Static) texts.push_back(item.text);
  return texts;
}

TEST(ResourceTables, Dialogs) {
  struct Case {
    int id;
    const char* title;
    const char* font;
    int width, height;
    size_t statics;
    const char* first;
    const char* last;
  } cases[] = {
      {145, "Wingloft", "MS Sans Serif", 250, 121, 1, "Wingloft  Demo \nVersion 1.3",
       "Wingloft  Demo \nVersion 1.3"},
      {147, "Wingloft", "Verdana", 407, 329, 15, "Design Workshop Help",
       "The Next Step button opens the Paint Booth window. This is where you can apply color to "
       "the model aircraft. After painting the model, the final design step is the View Model "
       "window."},
      {148, "Demo Help - Tips", "Verdana", 407, 407, 16, "Demo Program Help",
       "mouse to control the model airplane. During turns, rolls or loops, keep the left mouse "
       "button pressed.\nThe Flight Simulator can be activated from Control Panel or go to Top "
       "Menu / View / Flight Simulator."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const platform::DialogTemplate* d = FindDialogTemplate(c.id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, c.title);
    EXPECT_EQ(d->fontFace, c.font);
    EXPECT_EQ(d->fontPoints, 8);
    EXPECT_EQ(d->width, c.width);
    EXPECT_EQ(d->height, c.height);
    auto texts = StaticTexts(*d);
    // This must stop the test on a mismatch: front() and back() need a text to be there, and each
    // case expects at least one. The About box has a single static, so its first and last texts
    // are the same.
    ASSERT_EQ(texts.size(), c.statics);
    EXPECT_EQ(texts.front(), c.first);
    EXPECT_EQ(texts.back(), c.last);

    // An icon first, OK (the default button, id 1) last, every item inside the dialog and
    // the statics stacked without overlap.
    EXPECT_EQ(d->items.front().kind, platform::DialogItemKind::Icon);
    EXPECT_EQ(d->items.back().kind, platform::DialogItemKind::DefaultButton);
    EXPECT_EQ(d->items.back().id, platform::kIdOk);
    EXPECT_EQ(d->items.back().text, "OK");
    const int okTop = d->items.back().y;
    // Holds the bottom edge of the static before. The statics must therefore be listed from top to
    // bottom; one may start exactly where the last ended, but not higher. Starting from 0 also
    // keeps the first one from lying above the dialog's top edge.
    int lastBottom = 0;
    for (const auto& item : d->items) {
      EXPECT_GE(item.x, 0);
      EXPECT_LE(item.x + item.width, d->width) << item.text;
      EXPECT_LE(item.y + item.height, d->height) << item.text;
      if (item.kind == platform::DialogItemKind::Static) {
        EXPECT_GE(item.y, lastBottom) << item.text;
        // Texts must end at or above the top of the OK button, which was read from the last item
        // before the loop.
        EXPECT_LE(item.y + item.height, okTop) << item.text;
        lastBottom = item.y + item.height;
      }
    }
  }
  // The icon sits at the top left of the About box and at the top right of the help pages.
  EXPECT_LT(FindDialogTemplate(145)->items.front().x, 50);
  EXPECT_GT(FindDialogTemplate(147)->items.front().x, 300);
  EXPECT_GT(FindDialogTemplate(148)->items.front().x, 300);
  // An id without a template gives null, even one lying between two ids that exist.
  EXPECT_EQ(FindDialogTemplate(146), nullptr);

  // A quoted text keeps its double quotes.
  auto help = StaticTexts(*FindDialogTemplate(147));
  // Index 4 is the fifth static text; the icon in front is not counted.
  EXPECT_EQ(help[4], "aircraft, press the \"Next Step\" button.");
}

}  // namespace
