// TELLARA installed as a user installs it: `cmake --install` into a prefix,
// or the Debian package unpacked, then started by name from any directory.
// It works on its own TELLARA directory (under XDG_DATA_HOME here), brings
// its support files into it, and keeps the contacts there for the next start
// from elsewhere. Every mode takes the same directory, and a FILE the user
// names stays where the user is. The manual page and the bash completion of
// the installation, and lintian on the package.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace tellara::e2e {
namespace {

namespace fs = std::filesystem;

const char* const kSupportFiles[] = {"zeb.err", "zeb.hlp", "zeb.idx"};

// The bytes of the file at `path`; empty when it cannot be read.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A prefix that a build has been installed into, or a package unpacked into.
class Installation : public testing::TempDir {
 public:
  Installation() : TempDir("tellara-prefix") {}
  // `cmake --install` of the build the tests belong to; its output when it fails.
  std::string Install() const {
    const std::string out = Shell("cmake --install " + Quote(TELLARA_BUILD_DIR) + " --prefix " +
                                  Quote(path()) + " 2>&1 >/dev/null; echo status=$?");
    return out == "status=0\n" ? "" : out;
  }
  std::string Binary() const { return File("bin/tellara"); }
};

// A user of their own, with HOME and XDG_DATA_HOME in a temporary folder: the
// TELLARA directory is data/tellara in it.
class User : public testing::TempDir {
 public:
  User() : TempDir("tellara-user") {}
  std::string TellaraDirectory() const { return File("data/tellara"); }
  // Shell commands that give a program started after them this user's
  // environment, and no TELLARA_DIR.
  std::string Setup() const {
    return "unset TELLARA_DIR; HOME=" + Quote(path()) + "; XDG_DATA_HOME=" + Quote(File("data")) +
           "; export HOME XDG_DATA_HOME";
  }
};

// First run of `binary` in a terminal, started from an empty directory of
// its own: the setup, then a contact added, then a second start from another
// directory that lists it. The user's TELLARA directory gets the support
// files of `installed` and the contact.
void FirstRunAddAndFindAgain(const std::string& binary, const std::string& installed) {
  User user;
  const Program program{binary, user.Setup()};
  {
    testing::TempDir somewhere("tellara-cwd");
    TmuxSession session(somewhere, "", 80, 25, "", "xterm-256color", program);
    ASSERT_NO_FATAL_FAILURE(StartFirstRun(session, "Grace Hopper"));
    session.Send("F10");
    ASSERT_TRUE(session.WaitFor("M A I N   M E N U"));
    session.Type("1");
    ASSERT_TRUE(session.WaitFor("Z E B   F I L E   M E N U"));
    ASSERT_NO_FATAL_FAILURE(AddContact(session, 1, "Konrad", "Zuse"));
    ExitFromFileMenu(session);
    for (const std::string& name : somewhere.Names()) {
      EXPECT_EQ(name[0], '.') << name << ": nothing of the program's in the start directory";
    }
  }
  const std::string dir = user.TellaraDirectory();
  struct stat st {};
  ASSERT_EQ(stat(dir.c_str(), &st), 0) << dir;
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  for (const char* name : kSupportFiles) {
    EXPECT_TRUE(Bytes(dir + "/" + name) == Bytes(installed + "/" + name))
        << name << " copied from the installation";
  }
  const std::string data = user.Read("data/tellara/zeb.dat");
  ASSERT_EQ(data.size(), static_cast<size_t>(kRecordLength));
  EXPECT_EQ(data.substr(25, 4), "Zuse");
  EXPECT_EQ(user.Read("data/tellara/zeb.cfg").substr(0, 16), "\"Grace Hopper\"\r\n");

  testing::TempDir elsewhere("tellara-cwd");
  TmuxSession again(elsewhere, "", 80, 25, "", "xterm-256color", program);
  ASSERT_TRUE(again.PassTitleScreen());
  again.Type("1");
  ASSERT_TRUE(again.WaitFor("Z E B   F I L E   M E N U"));
  again.Type("2");
  ASSERT_TRUE(again.WaitFor("Zuse, Konrad"));
  again.Send("Escape");
  ASSERT_TRUE(again.WaitFor("Z E B   F I L E   M E N U"));
  ExitFromFileMenu(again);
}

TEST(InstallE2e, TheInstalledProgramWorksOnItsOwnDirectoryFromAnywhere) {
  Installation prefix;
  ASSERT_EQ(prefix.Install(), "");
  for (const char* file :
       {"bin/tellara", "share/tellara/zeb.err", "share/tellara/zeb.hlp", "share/tellara/zeb.idx",
        "share/man/man1/tellara.1", "share/bash-completion/completions/tellara",
        "share/applications/tellara.desktop", "share/doc/tellara/README.md",
        "share/doc/tellara/COPYRIGHT"}) {
    EXPECT_TRUE(prefix.Exists(file)) << file;
  }
  const std::string desktop = prefix.Read("share/applications/tellara.desktop");
  EXPECT_NE(desktop.find("\nExec=tellara\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nTerminal=true\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nCategories=Office;ContactManagement;\n"), std::string::npos);
  FirstRunAddAndFindAgain(prefix.Binary(), prefix.File("share/tellara"));
}

// A support file of another version in the directory is replaced by the
// installation's at the start; the user's files stay as they were.
TEST(InstallE2e, AnOlderSupportFileIsReplacedAtTheStart) {
  Installation prefix;
  ASSERT_EQ(prefix.Install(), "");
  TellaraDir dir;  // the build's support files, zeb.hlp then made older
  dir.Write("zeb.hlp", "an older version's help");
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", ContactBytes("Zuse", "Konrad"));
  TmuxSession session(dir, "", 80, 25, "", "xterm-256color", Program{prefix.Binary()});
  ASSERT_TRUE(session.PassTitleScreen());
  EXPECT_TRUE(dir.Read("zeb.hlp") == prefix.Read("share/tellara/zeb.hlp"));
  EXPECT_TRUE(dir.Read("zeb.dat") == ContactBytes("Zuse", "Konrad"));
  EXPECT_EQ(session.ExitFromMainMenu(), 0);
}

// Without a terminal: each mode on the TELLARA directory that TELLARA_DIR
// names, started from another directory, where the FILE of --import and
// --export is.
TEST(InstallE2e, EveryModeTakesTheDirectoryAndAFileIsWhereTheUserIs) {
  TellaraDir dir;
  dir.Write("zeb.cfg", OptionsFile("Test User"));
  dir.Write("zeb.dat", ContactBytes("Zuse", "Konrad"));
  testing::TempDir user("tellara-cwd");
  user.Write(
      "new.vcf",
      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Lee;Ann;;;\r\nEMAIL:ann@example.com\r\nEND:VCARD\r\n");
  const auto run = [&](const std::string& args) {
    return Shell("cd " + Quote(user.path()) + " && TELLARA_DIR=" + Quote(dir.path()) + " setsid " +
                 Quote(TELLARA_BINARY) + " " + args + " 2>&1; echo status=$?");
  };
  EXPECT_EQ(run("--import new.vcf"),
            "Lee, Ann\n1 contact imported: zeb.dat holds 2 of 1000\nstatus=0\n");
  EXPECT_EQ(dir.Read("zeb.dat").size(), 2u * kRecordLength);
  EXPECT_EQ(run("--export csv out.csv"), "status=0\n");
  EXPECT_NE(user.Read("out.csv").find("Zuse"), std::string::npos);
  EXPECT_FALSE(dir.Exists("out.csv"));
  EXPECT_EQ(run("--query lee"),
            "TELLARA: 1 address matches \"lee\"\nann@example.com\tAnn Lee\t\nstatus=0\n");
  EXPECT_EQ(run("--dates"), "status=0\n");
  const std::string help = run("--help");
  EXPECT_NE(help.find("\n  " + fs::canonical(dir.path()).string() + "\n"), std::string::npos)
      << help;
  EXPECT_EQ(user.Names(), (std::set<std::string>{"new.vcf", "out.csv"}));
}

// The manual page as installed: man(7) that groff reads without a warning,
// in the usual sections; the bash completion sourced by bash, completing the
// options, file names after --import and folders after --sync.
TEST(InstallE2e, ManualPageAndBashCompletion) {
  Installation prefix;
  ASSERT_EQ(prefix.Install(), "");
  const std::string page = prefix.File("share/man/man1/tellara.1");
  EXPECT_EQ(Shell("groff -man -ww -z " + Quote(page) + " 2>&1"), "");
  const std::string text = prefix.Read("share/man/man1/tellara.1");
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT",
                              "EXIT STATUS", "EXAMPLES", "SEE ALSO"}) {
    EXPECT_NE(text.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;
  }
  for (const char* example :
       {"tellara \\-\\-dates", "tellara \\-\\-query %s", "tellara \\-\\-sync ~/contacts/vdir"}) {
    EXPECT_NE(text.find(example), std::string::npos) << example;
  }

  testing::TempDir files("tellara-cwd");
  files.Write("contacts.vcf", "");
  files.Write("cards.csv", "");
  fs::create_directory(files.File("vdir"));
  const std::string completion = prefix.File("share/bash-completion/completions/tellara");
  const std::string script = "set -e; source " + Quote(completion) +
                             "; complete -p tellara"
                             "; try() { COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _tellara;"
                             " printf '%s ' \"${COMPREPLY[@]}\"; echo; }"
                             "; try tellara --im; try tellara --export ''; try tellara --import con"
                             "; try tellara --import contacts.vcf --d; try tellara CHECK ''"
                             "; try tellara --sync v";
  EXPECT_EQ(Shell("cd " + Quote(files.path()) + " && bash --norc -c " + Quote(script) + " 2>&1"),
            "complete -F _tellara tellara\n"
            "--import \n"
            "vcard csv \n"
            "contacts.vcf \n"
            "--dry-run \n"
            " \n"
            "vdir \n");
}

// The Debian package of the release build (TELLARA_PACKAGE, as ./test.sh
// makes it): lintian finds no error in it, it depends on the libraries the
// program links, and the program unpacked from it runs as the installed one
// does.
TEST(PackageE2e, TheUnpackedPackageRunsAndLintianFindsNoError) {
  const char* package = std::getenv("TELLARA_PACKAGE");
  if (package == nullptr) GTEST_SKIP() << "TELLARA_PACKAGE names no package (./test.sh makes one)";
  ASSERT_TRUE(fs::exists(package)) << package;
  const std::string lintian =
      Shell("lintian --display-info --display-experimental --pedantic " + Quote(package) + " 2>&1");
  std::printf("lintian %s:\n%s", package, lintian.c_str());
  EXPECT_EQ(lintian.find("\nE: "), std::string::npos) << lintian;
  EXPECT_NE(lintian.rfind("E: ", 0), 0u) << lintian;

  EXPECT_EQ(Shell("dpkg-deb -f " + Quote(package) + " Depends | sed 's/ ([^)]*)//g'"),
            "libc6, libncursesw6, libtinfo6\n");

  testing::TempDir root("tellara-deb");
  ASSERT_EQ(Shell("dpkg-deb -x " + Quote(package) + " " + Quote(root.path()) + " 2>&1"), "");
  // The C++ runtime is linked in, and nothing needs the maths library: neither
  // is loaded at start.
  EXPECT_EQ(Shell("readelf -d " + Quote(root.File("usr/bin/tellara")) +
                  " | sed -n 's/.*(NEEDED).*\\[\\(.*\\)\\]/\\1/p'"),
            "libncursesw.so.6\nlibtinfo.so.6\nlibc.so.6\nld-linux-x86-64.so.2\n");
  FirstRunAddAndFindAgain(root.File("usr/bin/tellara"), root.File("usr/share/tellara"));
}

}  // namespace
}  // namespace tellara::e2e
