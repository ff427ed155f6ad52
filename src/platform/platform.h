// The machine as the program sees it: an 80 x 25 text console, a PC-style
// keyboard, a tone generator, a clock, the files of the TELLARA directory and a
// printer. Every piece has a real backend and a headless one that tests drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tellara {

// An unexpected failure: the failure number of the run-time error handler and
// where in the program it happened (0 when unknown).
struct Failure {
  // The failure numbers the program raises; zeb.err explains each of them.
  static constexpr int kOwnReport = 0;      // a refusal of the program's own, told without a number
  static constexpr int kOutOfMemory = 7;    // out of memory
  static constexpr int kTypeMismatch = 13;  // a file holds text where a number belongs
  static constexpr int kDeviceTimeout = 24;      // the printer (spooler) did not answer in time
  static constexpr int kDeviceFault = 25;        // the printer (spooler) reported a fault
  static constexpr int kBadFileNumber = 52;      // a file name or file number is not valid
  static constexpr int kFileNotFound = 53;       // a file is missing
  static constexpr int kFileInUse = 55;          // a file is already open or in use
  static constexpr int kIoError = 57;            // a device input/output error
  static constexpr int kFileExists = 58;         // a file of that name exists already
  static constexpr int kDiskFull = 61;           // the disk (or the quota) is full
  static constexpr int kPastEndOfFile = 62;      // a file ended too soon
  static constexpr int kBadRecordNumber = 63;    // a record number outside the file
  static constexpr int kBadFileName = 64;        // a file name that is not valid
  static constexpr int kTooManyFiles = 67;       // too many files open at once
  static constexpr int kDeviceUnavailable = 68;  // no printer (spooler) to be reached
  static constexpr int kPermissionDenied = 70;   // a file cannot be read or written
  static constexpr int kPathFileAccess = 75;     // a name that cannot be used as a file
  static constexpr int kPathNotFound = 76;       // a directory that is not there

  int number = 0;
  int location = 0;
  std::string detail;  // what the system said, for reports before the handler is armed
};

// Thrown to end the program from anywhere (confirmed exit, abandoned first run,
// missing support files). `RunProgram` catches it and returns the code.
struct ProgramExit {
  int code = 0;
};

namespace platform {

class FileSystem;

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One character cell of the screen: a code page 437 byte, a foreground 0-15, a
// background 0-7 and the blink attribute.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

// The screen as screen memory. Both backends share the grid; the real one
// copies it onto the terminal when it is flushed.
class Console {
 public:
  virtual ~Console() = default;

  // Fills the whole screen with blanks in the given colour; its background
  // becomes the paper.
  void Clear(int fg, int bg);
  // Writes `text` at (row, col), both from 1, clipping at column 80. A
  // foreground of 16 or more means the colour fg - 16, blinking.
  void Write(int row, int col, const std::string& text, int fg, int bg);
  const Cell& At(int row, int col) const { return grid_[row - 1][col - 1]; }
  // The text of one row (80 bytes) or of part of it.
  std::string RowText(int row, int col = 1, int len = kCols) const;

  void SetCursor(int row, int col);
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  // Cursor shape by start and stop scan line (0-7 of a cell); a start of 0
  // means the full block used for insert mode.
  void SetCursorShape(int start, int stop) {
    cursorStart_ = start;
    cursorStop_ = stop;
  }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStart() const { return cursorStart_; }
  int CursorStop() const { return cursorStop_; }

  // Brings the terminal up to date with the grid. Called before every wait
  // for a key.
  virtual void Flush() {}
  // The same during a long pass, which shows its progress now and then: the
  // terminal backend lets it go by while it last brought the terminal up to
  // date (or opened) only a few milliseconds ago, so that a pass that ends
  // as soon as it began sends nothing of its own.
  virtual void FlushSoon() { Flush(); }

 protected:
  Cell grid_[kRows][kCols];
  // The background the whole screen was last cleared in: what the text of
  // the screen stands on, as opposed to boxes, bars and fields.
  int paper_ = 0;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = false;
  int cursorStart_ = 6;
  int cursorStop_ = 7;
};

// Keys in the PC form: one byte, or a zero byte followed by the scan code.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits up to `timeoutMs` milliseconds for a key (-1: without limit, 0: only
  // looks). Returns the key, or nothing when none came in time.
  virtual std::optional<std::string> Read(int timeoutMs) = 0;
};

class Tones {
 public:
  virtual ~Tones() = default;
  // Queues `hz` for `ticks` ticks of 1/18.2 s and returns at once: the tones
  // play one after the other in the order they came, a tone of 0 Hz is a
  // pause, and the program never waits on the sound device.
  virtual void PlayTone(int hz, int ticks) = 0;
  // Follows the tones of a sound that warns (the beep, the warning tone, the
  // problem sound): where no tone can be heard, it rings the terminal bell.
  virtual void Alert() {}
  // Drops the tones not played yet and cuts short the one sounding.
  virtual void Silence() {}
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Today's date as mm-dd-yyyy.
  virtual std::string Today() = 0;
  // Seconds since midnight of the time of day.
  virtual int SecondsOfDay() = 0;
};

// How the print spooler lays the text of a job out on paper: the character
// and line pitch, the blank margin it keeps on every side of the sheet, and
// the paper. Each kind of printout (reports, labels, envelopes) names its own.
struct PageFormat {
  double charsPerInch = 10;
  double linesPerInch = 6;
  int marginPoints = 0;  // on each side, in points (72 to the inch)
  // A paper size as the spooler names it (for example "Custom.10x4in");
  // empty for the printer's own paper.
  std::string media;
  bool operator==(const PageFormat&) const = default;
};

// The first printer: text lines and form feeds, in code page 437.
class Printer {
 public:
  virtual ~Printer() = default;
  // Ends the job being written, if any; the next bytes begin a job laid out
  // as `format`. A job is sent with its first byte, so one that nothing is
  // written to prints nothing.
  virtual void BeginJob(const PageFormat& format) = 0;
  virtual void Write(const std::string& bytes) = 0;
  // Closes the job that is being written (end of report, sheet pause, error).
  virtual void EndJob() = 0;
};

// What makes the contacts' identities: random bytes for their UIDs and the
// time in UTC for their REV (when a contact last changed).
class IdSource {
 public:
  virtual ~IdSource() = default;
  // Fills `out` with `size` random bytes.
  virtual void RandomBytes(unsigned char* out, std::size_t size) = 0;
  // Seconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t UtcSeconds() = 0;
};

// What the program runs on. `main` fills it with the real backends; tests
// with headless ones.
struct Platform {
  Console* console = nullptr;
  Keyboard* keyboard = nullptr;
  Tones* tones = nullptr;
  Clock* clock = nullptr;
  Printer* printer = nullptr;
  std::string directory = ".";  // the TELLARA directory: where all files live
  // The calls that change files (files.h); nullptr: the system's own.
  FileSystem* fileSystem = nullptr;
  // Random bytes and the time in UTC; nullptr: the system's own
  // (getrandom and the system clock).
  IdSource* ids = nullptr;
};

// The platform the program is running on.
inline Platform current;

// Makes a set of backends the platform the program runs on, in `directory`.
template <typename Backends>
void InstallBackends(Backends& b, const std::string& directory) {
  current = Platform{&b.console, &b.keyboard, &b.tones, &b.clock, &b.printer, directory};
}

inline Console& Screen() {
  return *current.console;
}

// The IdSource installed, or the system's own.
IdSource& Ids();

// Flushes the screen, then waits for a key as `Keyboard::Read` does.
std::optional<std::string> ReadKeyWithin(int timeoutMs);

}  // namespace platform
}  // namespace tellara
