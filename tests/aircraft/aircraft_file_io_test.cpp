// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the aircraft file through the headless file dialogs: the files written,
// every message, and what a failure leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "aircraft/aircraft_file.h"
#include "shell/graphics/matrix.h"
#include "tests/workshop/workshop_fixture.h"

namespace {

namespace fs = std::filesystem;
using Outcome = platform::FileDialogResult::Outcome;

// Drives the program's open and save of aircraft files with real files in a temporary folder made
// for each test. A test calls Start, sets up the design and the disk, queues a dialog answer with
// Choose, then calls OpenAircraftFile or SaveAircraftFile, which takes that answer. It then
// compares the return value, the bytes on disk, the message boxes and the design in app.
// ExpectOneBox shares the counter seenBoxes between calls, so boxes have to be checked in the
// order they appear.
class AircraftFileIo : public WorkshopFixture {
 protected:
  fs::path folder;

  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string; afterwards it holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "wingloft-akf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // With an error_code, a removal that fails is reported there instead of thrown out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Must come before the open or save that is to use the answer. A dialog with nothing queued
  // counts as cancelled, which CancelledDialogsChangeNothing relies on.
  void Choose(const fs::path& path) {
    ws.QueueFileAnswer({Outcome::Chosen, path.string(), path.filename().string(), 0, {}});
  }
  static std::string ReadAll(const fs::path& path) {
    // Binary mode on reading and writing keeps each CR LF as two bytes, so sizes and offsets are
    // those on disk.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the caller goes on. Existing contents are truncated.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    // The directory iterator gives names in no set order; sorting lets tests compare with a fixed
    // list. Subfolders appear by name only and are not entered.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Exactly one box since the last look, with this text, owned by the window.
  // The box's own text, then below it the file and why (note: "path: reason" or "path is ...").
  void ExpectOneBox(const std::string& text, const std::string& note) {
    ExpectOneBox(text + "\n\n" + note);
  }
  // A box with only its own text.
  void ExpectOneBox(const std::string& text) {
    // Fails on a missing box as well as on an extra one, and returns before the index below could
    // run past the end. It leaves only this helper; the calling test carries on.
    ASSERT_EQ(ws.boxes().size(), seenBoxes + 1);
    // Advancing the counter marks the box as seen, so the next call expects exactly one more.
    const auto& box = ws.boxes()[seenBoxes++];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "Wingloft");
    EXPECT_EQ(box.owner, app->window);
    EXPECT_EQ(box.flags, platform::mb::kOk);
  }
  // Starts at zero, so a box shown before a test's first check would be counted against that
  // check.
  size_t seenBoxes = 0;
  std::string Design(const akf::Shape& s) {
    const auto bytes = akf::BuildFile(s);
    // Copied by length because the array holds exactly the file's bytes, with no terminating zero.
    return std::string(bytes.data(), bytes.size());
  }
};

TEST_F(AircraftFileIo, SaveWritesTheDesignAndShowsItsNameInTheWorkshop) {
  Start();
  // Starts on plane 2 so that the 1 expected after the save proves that saving switches to plane
  // 1.
  app->modes.currentPlane = 2;
  app->design.fuselageModel = 6;
  app->design.wingModel = 7;
  app->design.stabModel = 8;
  float v = 0;
  // Adding 0.05f 23 times ends a hair below 1.15, so cutting off the fraction would give 22. The
  // record has to say 023, which needs rounding to the nearest step.
  for (int i = 0; i < 23; ++i) v += 0.05f;  // shown as 23
  app->design.partSizeChange[2] = v;
  app->design.partPositionChange[4] = 0.15f;
  Choose(folder / "Racer.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 1);

  const std::string file = ReadAll(folder / "Racer.akf");
  // 18 records of three digits plus CR LF make 18 x 5 = 90 bytes.
  ASSERT_EQ(file.size(), 90u);
  EXPECT_EQ(file.substr(0, 15), "006\r\n007\r\n008\r\n");
  // Record 5 starts at byte (5 - 1) x 5 = 20 and holds partSizeChange[2]; the sizes are not stored
  // in index order.
  EXPECT_EQ(file.substr(20, 3), "023");
  // Record 18 starts at byte 85 and holds partPositionChange[4]: 0.15 is 3 steps, and this record
  // writes positive changes as 200 plus the steps, hence 203.
  EXPECT_EQ(file.substr(85, 3), "203");
  // Also shows that no temporary file is left beside the saved one.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"Racer.akf"});
  EXPECT_STREQ(app->design.planeFile[0].data(), "Racer.akf");
  EXPECT_EQ(app->modes.currentPlane, 1);
  EXPECT_TRUE(ws.boxes().empty());
  EXPECT_EQ(recorder->commands, std::vector<int>{40035});
  EXPECT_EQ(app->modes.designShopOn, 1);

  ASSERT_EQ(ws.fileRequests().size(), 1u);
  const auto& r = ws.fileRequests()[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.request.title, "Save Aircraft File");
  EXPECT_EQ(r.request.filters,
            (std::vector<std::pair<std::string, std::string>>{{"Aircraft Files (*.akf)", "*.akf"},
                                                              {"All Files (*.*)", "*.*"}}));
  EXPECT_EQ(r.request.defaultExtension, "akf");
  EXPECT_TRUE(r.request.confirmOverwrite);
  // The dialog belongs to whichever window has the focus, while the boxes checked by ExpectOneBox
  // belong to the main window.
  EXPECT_EQ(r.request.owner, ws.GetFocus());
}

TEST_F(AircraftFileIo, SaveOutsideTheWorkshopSendsNoCommand) {
  Start();
  app->modes.designShopOn = 0;
  WriteAll(folder / "old.akf", "older contents");
  Choose(folder / "old.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 1);
  // The design was not touched after Start, so the file must equal one built from a default Shape.
  // Comparing the whole file also shows that nothing of the old text remains.
  EXPECT_EQ(ReadAll(folder / "old.akf"), Design({}));
  EXPECT_TRUE(recorder->commands.empty());
  EXPECT_STREQ(app->design.planeFile[0].data(), "old.akf");
}

TEST_F(AircraftFileIo, CancelledDialogsChangeNothing) {
  Start();
  app->modes.currentPlane = 2;
  // No answer is queued, so both dialogs are cancelled. Cancelling returns 1 like a success; 0 is
  // kept for failures.
  EXPECT_EQ(app->OpenAircraftFile(), 1);
  EXPECT_EQ(app->SaveAircraftFile(), 1);
  EXPECT_TRUE(ws.boxes().empty());
  // The switch to plane 1 happens even when the dialogs are cancelled; the file name and the boxes
  // are what stay untouched.
  EXPECT_EQ(app->modes.currentPlane, 1);
  EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf");
  ASSERT_EQ(ws.fileRequests().size(), 2u);
  const auto& open = ws.fileRequests()[0];
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.request.title, "Open Aircraft File");
  EXPECT_TRUE(open.request.mustExist);
  EXPECT_FALSE(open.request.confirmOverwrite);
  EXPECT_EQ(open.request.defaultExtension, "akf");
}

TEST_F(AircraftFileIo, DialogErrorsShowTheirCodeInHex) {
  Start();
  // The fourth field is the dialog's error code. It is shown as lowercase hex without a prefix, so
  // 0xFFFF becomes "ffff".
  ws.QueueFileAnswer({Outcome::Error, "", "", 0x3002, {}});
  EXPECT_EQ(app->OpenAircraftFile(), 0);
  ws.QueueFileAnswer({Outcome::Error, "", "", 0xFFFF, {}});
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  ASSERT_EQ(ws.boxes().size(), 2u);
  for (const auto& box : ws.boxes()) {
    // The caption is the same for both dialogs, so a failed save is announced under the open
    // dialog's name too.
    EXPECT_EQ(box.caption, "Wingloft - GetOpenFileName FAILED");
    EXPECT_EQ(box.owner, platform::WindowHandle::None);
    EXPECT_EQ(box.flags, platform::mb::kOk);
  }
  EXPECT_EQ(ws.boxes()[0].text, "3002");
  EXPECT_EQ(ws.boxes()[1].text, "ffff");
}

// Anything but a readable 90-byte file is refused with its message and changes nothing.
TEST_F(AircraftFileIo, OpenRefusesWhatIsNotAnAircraftFile) {
  const std::string good = Design({});
  // The sizes 89 and 91 sit just either side of the valid 90, and 1203 shows that the message
  // groups thousands with a comma. The first case creates nothing and the last one creates a
  // folder.
  const struct {
    const char* name;
    std::string contents;  // empty: not created
    bool folder;
    const char* message;
    const char* reason;
  } cases[] = {
      {"missing.akf", "", false, "   Unable to open the file !!    \n    Invalid Handle Value.    ",
       ": No such file or directory"},
      {"short.akf", good.substr(0, 89), false,
       "   The aircraft file is corrupt !!    \n    ERROR encountered when reading the file.    ",
       " is 89 bytes; a design file has 90"},
      {"long.akf", good + "\n", false,
       "   The aircraft file is corrupt !!    \n    ERROR encountered when reading the file.    ",
       " is 91 bytes; a design file has 90"},
      {"big.akf", std::string(1203, '0'), false,
       "   The aircraft file is corrupt !!    \n    ERROR encountered when reading the file.    ",
       " is 1,203 bytes; a design file has 90"},
      {"empty.akf", "", true,
       "   The aircraft file is corrupt !!    \n    ERROR encountered when reading the file.    ",
       " is a folder"},
  };
  Start();
  for (const auto& c : cases) {
    // Set again for each case to values that differ from those in the good file, so that a partly
    // applied open would show.
    app->design.fuselageModel = 3;
    app->design.partSizeChange[0] = 0.5f;
    const fs::path path = folder / c.name;
    if (c.folder) fs::create_directory(path);
    if (!c.contents.empty()) WriteAll(path, c.contents);
    Choose(path);
    EXPECT_EQ(app->OpenAircraftFile(), 0) << c.name;
    ExpectOneBox(c.message, path.string() + c.reason);
    EXPECT_EQ(app->design.fuselageModel, 3) << c.name;
    EXPECT_EQ(app->design.partSizeChange[0], 0.5f) << c.name;
    EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf") << c.name;
  }
  // A file its reader may not open (root may open any).
  if (::geteuid() != 0) {
    const fs::path locked = folder / "locked.akf";
    WriteAll(locked, good);
    // The permissions go only after the bytes are written, since WriteAll could not open the file
    // afterwards. The box text is the one for a missing file; only the reason differs.
    fs::permissions(locked, fs::perms::none);
    Choose(locked);
    EXPECT_EQ(app->OpenAircraftFile(), 0);
    ExpectOneBox("   Unable to open the file !!    \n    Invalid Handle Value.    ",
                 locked.string() + ": Permission denied");
  }
}

// The new file replaces the old one only once it is complete.
TEST_F(AircraftFileIo, AFailedSaveKeepsThePreviousFile) {
  Start();
  // Models 3 and a size change of 0.5 differ from the design about to be saved, so a replaced file
  // could not pass for the old one.
  const std::string previous = Design({3, 3, 3, {0.5f}, {}});
  WriteAll(folder / "plane.akf", previous);
  app->design.fuselageModel = 5;

  // The disk takes no more than 10 bytes.
  struct sigaction ignore {
  }, old{};
  // Writing past the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
  // it lets the write fail with "File too large", which the program can report.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
  rlimit limit{}, saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. The hard limit keeps its old value, so the soft one can be
  // raised again without special rights.
  limit = saved;
  limit.rlim_cur = 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  Choose(folder / "plane.akf");
  // The result is stored and checked later, so that the limit and the signal handler are back in
  // place before a check can print or leave the test.
  const int written = app->SaveAircraftFile();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);

  EXPECT_EQ(written, 0);
  ExpectOneBox("   Unable to write the AKF file !!    \n    Unexpected error has occurred.    ",
               (folder / "plane.akf").string() + ": File too large");
  EXPECT_EQ(ReadAll(folder / "plane.akf"), previous);
  // The partly written new file must be gone as well, not only the old one kept.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"plane.akf"});
  EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf");
  EXPECT_TRUE(recorder->commands.empty());
}

TEST_F(AircraftFileIo, SaveWhereNoFileCanBeMadeSaysSo) {
  const char* kCreate = "   Unable to create the file !!    \n    Invalid Handle Value.    ";
  Start();
  fs::create_directory(folder / "taken.akf");
  // With a file inside, the folder cannot be removed the way an empty one can.
  WriteAll(folder / "taken.akf" / "inside", "x");
  Choose(folder / "taken.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  ExpectOneBox(kCreate, (folder / "taken.akf").string() + " is a folder");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"taken.akf"});

  // The parent folder does not exist, and saving does not create it.
  Choose(folder / "no such folder" / "plane.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  ExpectOneBox(kCreate,
               (folder / "no such folder" / "plane.akf").string() + ": No such file or directory");

  // A read-only design stays as it was, for root too.
  const std::string previous = Design({3, 3, 3, {0.5f}, {}});
  WriteAll(folder / "locked.akf", previous);
  // Root may write to a file whatever its permission bits say, so the refusal has to come from
  // looking at the bits and not from a failed open.
  fs::permissions(folder / "locked.akf", fs::perms::owner_read | fs::perms::group_read);
  Choose(folder / "locked.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  ExpectOneBox(kCreate, (folder / "locked.akf").string() + " is read-only");
  EXPECT_EQ(ReadAll(folder / "locked.akf"), previous);
}

// Saving over a file keeps what the user set up around it: its permissions, and a link to it.
TEST_F(AircraftFileIo, SavingOverAFileKeepsItsPermissionsAndLinks) {
  Start();
  const std::string previous = Design({3, 3, 3, {0.5f}, {}});
  fs::create_directory(folder / "real");
  WriteAll(folder / "real" / "plane.akf", previous);
  // This is mode 0640. A new file under the common umask 022 would get 0644, so a save that lost
  // the old permissions would be noticed.
  const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(folder / "real" / "plane.akf", mode);
  fs::create_symlink(folder / "real" / "plane.akf", folder / "link.akf");

  Choose(folder / "link.akf");
  ASSERT_NE(app->SaveAircraftFile(), 0);
  // is_symlink looks at the link itself, while ReadAll and status follow it; together they show
  // that the target was rewritten and the link survived.
  EXPECT_TRUE(fs::is_symlink(folder / "link.akf"));
  EXPECT_NE(ReadAll(folder / "real" / "plane.akf"), previous);
  EXPECT_EQ(ReadAll(folder / "real" / "plane.akf").size(), size_t(akf::kFileSize));
  EXPECT_EQ(fs::status(folder / "real" / "plane.akf").permissions(), mode);
  // No temporary file may stay next to the link. The contents of "real" are not listed here.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link.akf", "real"}));

  // A link to nothing is no file to save over.
  fs::create_symlink(folder / "gone.akf", folder / "dangling.akf");
  Choose(folder / "dangling.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  ExpectOneBox("   Unable to create the file !!    \n    Invalid Handle Value.    ",
               (folder / "dangling.akf").string() + " is a link to nothing (" +
                   (folder / "gone.akf").string() + ")");
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.akf"));
}

// Root saving into a shared folder does not write through a link another user planted; the
// box names the link and the file it leads to.
TEST_F(AircraftFileIo, SaveRefusesALinkAnotherUserPlanted) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link as another user";
  Start();
  fs::create_directory(folder / "shared");
  // Writable by everybody with the sticky bit set, the usual mode of a shared temporary folder.
  fs::permissions(folder / "shared", fs::perms::all | fs::perms::sticky_bit);
  WriteAll(folder / "victim.txt", "root's");
  fs::create_symlink(folder / "victim.txt", folder / "shared" / "plane.akf");
  // lchown changes the owner of the link itself; chown would follow it and change the victim file
  // instead.
  ASSERT_EQ(::lchown((folder / "shared" / "plane.akf").c_str(), 65534, 65534), 0);
  Choose(folder / "shared" / "plane.akf");
  EXPECT_EQ(app->SaveAircraftFile(), 0);
  // This box carries the paths in its own text, so the form of ExpectOneBox without a note is
  // used.
  ExpectOneBox(("   Unable to create the file !!    \n    " +
                (folder / "shared" / "plane.akf").string() + " is a link to " +
                (folder / "victim.txt").string() +
                "    \n    made by another user: it is not followed.    ")
                   .c_str());
  EXPECT_EQ(ReadAll(folder / "victim.txt"), "root's");
  EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf");
}

// A design that the rebuild cannot take: the previous models come back, found from the data
// folder; without a data folder to return to the program closes.
TEST_F(AircraftFileIo, AFailedRebuildRestoresThePreviousModels) {
  Start();
  // The first round has a folder to return to and recovers; the second has none and must ask to
  // close.
  for (const bool dataFolderExists : {true, false}) {
    const fs::path data = folder / (dataFolderExists ? "data" : "gone");
    if (dataFolderExists) fs::create_directory(data);
    ws.SetMediaFolder(data.string());
    // Moves away from the data folder, so that finding it current at the end of the first round
    // shows that the program went there.
    ASSERT_TRUE(ws.SetCurrentDirectory(folder.string()));
    // The test needs a rebuild that fails. Where it succeeds there is nothing to recover from, so
    // the test is skipped.
    if (Succeeded(app->RebuildPlane(1)))
      GTEST_SKIP() << "the plane rebuilds without its texture files";
    app->design.fuselageModel = 2;
    app->design.wingModel = 3;
    app->design.stabModel = 4;
    app->design.partSizeChange[5] = 0.25f;
    // The file itself is valid, so the open gets past reading and fails in the rebuild.
    WriteAll(folder / "other.akf", Design({5, 6, 7, {1.0f}, {}}));
    Choose(folder / "other.akf");
    // Boxes from the trial rebuild or the earlier round are left out of the search below.
    const size_t boxesBefore = ws.boxes().size();
    EXPECT_EQ(app->OpenAircraftFile(), 0);
    EXPECT_EQ(app->design.fuselageModel, 2);
    EXPECT_EQ(app->design.wingModel, 3);
    EXPECT_EQ(app->design.stabModel, 4);
    // The file's 1.0 in the first place must be gone and the earlier 0.25 back, so the whole array
    // is compared.
    EXPECT_EQ(app->design.partSizeChange, (std::array<float, 9>{0, 0, 0, 0, 0, 0.25f, 0, 0, 0}));
    EXPECT_STREQ(app->design.planeFile[0].data(), "Default.akf");
    const char* kFatal =
        "\t FATAL ERROR  -  UNABLE TO RECOVER !!\t\t\n\n\t Wingloft will now close.\t";
    bool fatal = false;
    // Other boxes may appear as well; only the fatal text decides.
    for (size_t i = boxesBefore; i < ws.boxes().size(); ++i)
      fatal = fatal || ws.boxes()[i].text == kFatal;
    EXPECT_EQ(fatal, !dataFolderExists);
    if (dataFolderExists) {
      EXPECT_EQ(fs::path(ws.GetCurrentDirectory()), data);
    }
    // The loop removes each message it reads, so nothing from the first round is left to be
    // counted in the second.
    platform::Message m;
    bool closeAsked = false;
    while (ws.PeekMessage(&m, true)) closeAsked = closeAsked || m.message == platform::msg::kClose;
    EXPECT_EQ(closeAsked, !dataFolderExists);
  }
}

// Saved and opened again, a design comes back as the workshop showed it, in the view the
// planes were in.
TEST_F(AircraftFileIo, OpenAppliesTheFileInTheCurrentView) {
  Start();
  if (Failed(app->RebuildPlane(1))) GTEST_SKIP() << "plane 1 cannot be rebuilt here";
  app->design.fuselageModel = 6;
  app->design.wingModel = 7;
  app->design.stabModel = 8;
  float v = 0;
  for (int i = 0; i < 23; ++i) v += 0.05f;
  // The last size, 2.4999988, rounds to 50 steps, one more than a size record holds, so it comes
  // back as 49 steps or 2.45.
  app->design.partSizeChange = {v, 0, 0.25f, 0, -0.5f, 0, 0, 0, 2.4999988f};
  app->design.partPositionChange = {-0.15f, 0.3f, 0.5f, -0.1f, 0, 0};
  const auto savedSizes = app->design.partSizeChange;
  const auto savedPositions = app->design.partPositionChange;
  Choose(folder / "Design.akf");
  ASSERT_EQ(app->SaveAircraftFile(), 1);

  // Every saved value is overwritten first, so the checks after the open can only pass if the file
  // supplied them.
  app->design.fuselageModel = app->design.wingModel = app->design.stabModel = 1;
  app->design.partSizeChange = {};
  app->design.partPositionChange = {};
  // A different workshop mode is switched on to show that opening resets it to replacing the
  // fuselage.
  app->workshop.sizeWingOn() = 1;
  app->modes.sideBySideOn = 1;
  app->flightSimOn = 1;
  const gfx::Matrix r2 = gfx::D3DXMatrixRotationY(0.7f);
  // Plane 2 gets a rotation and a position of its own, because plane 1 is expected to be placed
  // from them.
  app->view.plane2World = r2 * gfx::D3DXMatrixTranslation(1, 2, 9);
  Choose(folder / "Design.akf");
  ASSERT_EQ(app->OpenAircraftFile(), 1);

  EXPECT_EQ(app->design.fuselageModel, 6);
  EXPECT_EQ(app->design.wingModel, 7);
  EXPECT_EQ(app->design.stabModel, 8);
  // The saved values came from repeated additions or literals and the read ones from a step count
  // times 0.05, so they may differ in the last digits.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(app->design.partSizeChange[i], savedSizes[i], 1e-6) << i;
  EXPECT_EQ(app->design.partSizeChange[8], float(0.05 * 49)) << "50 steps do not fit a record";
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(app->design.partPositionChange[i], savedPositions[i], 1e-6) << i;
  EXPECT_STREQ(app->design.planeFile[0].data(), "Design.akf");
  EXPECT_EQ(ws.GetWindowText(app->window),
            "Wingloft - Plane #1  Design.akf  -  R/C Flight Simulator ");
  EXPECT_EQ(app->workshop.replaceFuselageOn(), 1);
  EXPECT_EQ(app->workshop.partReplaced, 1);
  EXPECT_EQ(app->workshop.sizeWingOn(), 0);

  const gfx::Matrix step = app->view.stepRotation;
  // Row vectors apply the leftmost matrix first: the wing's own move (y -0.1, z 0.5), the step
  // rotation, the scale, plane 2's rotation, then the place. Side by side, plane 1 stands 6 to the
  // left of plane 2, so x is 1 - 6 = -5.
  const gfx::Matrix wing = gfx::D3DXMatrixTranslation(0, -0.1f, 0.5f) * step * app->view.wingScale *
                           r2 * gfx::D3DXMatrixTranslation(1 - 6, 2, 9);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(app->view.wingWorld.m[r][c], wing.m[r][c], 1e-5f);
  const gfx::Matrix plane2 = step * r2;
  // Only the rotation part is compared here; the position must be exactly unchanged and is checked
  // below.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(app->view.plane2World.m[r][c], plane2.m[r][c], 1e-5f);
  EXPECT_EQ(app->view.plane2World.Translation(), (gfx::Vec3{1, 2, 9}));
}

}  // namespace
