// The units of greenhold-play on their own: reading input lines no further
// than needed, reading player commands, the undo history, the screen's
// record and transcript, atomic saves and the bounded reading of files.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "input_lines.hpp"
#include "output.hpp"
#include "player_commands.hpp"
#include "save_files.hpp"
#include "screen.hpp"
#include "table_files.hpp"
#include "undo_history.hpp"

namespace {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
class Folder {
  public:
    // mkdtemp replaces the six X's in place and returns a pointer into the same buffer, so the
    // pattern must be a writable, named string. path_ takes its own copy before that string goes.
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "play-units-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // remove_all deletes a symbolic link itself and not what it points to, so a link to /dev/zero
    // in the folder costs the device nothing. A Folder declared first in a test is destroyed last,
    // after the objects that still write into it.
    ~Folder() { fs::remove_all(path_); }
    // Gives a string, not a path, so the result can be joined with + into expected messages. The
    // name must be relative: an absolute one would replace the folder's path altogether.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Truncates what was there. The stream is a temporary, so it is flushed and closed by the end of
// the statement and the file can be read or resized straight after the call.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as "", so a comparison with a text that isn't empty fails
// rather than passes.
std::string read_text(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The lines a reader gives for `input`, fed through a pipe by a thread.
std::vector<InputLine> read_lines(const std::string& input) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    // A pipe holds a limited amount, and one of the inputs is over 300,000 bytes: writing it
    // before reading would block for good on a single thread. Closing the write end is what gives
    // the reader its end of input; without it the last next() would wait forever. The lambda
    // borrows `ends` and `input`, which is sound because the thread is joined before this function
    // returns.
    std::thread writer([&] {
        write_all(ends[1], input);
        ::close(ends[1]);
    });
    InputLines reader(ends[0]);
    std::vector<InputLine> lines;
    while (std::optional<InputLine> line = reader.next()) {
        lines.push_back(*line);
    }
    // next() gives nothing both at the end of input and after a read error; an error of 0 shows
    // that the loop stopped at the end.
    EXPECT_EQ(reader.error(), 0);
    // Joined before the read end is closed, since a write to a pipe without a reader raises
    // SIGPIPE and would end the whole test program.
    writer.join();
    ::close(ends[0]);
    return lines;
}

TEST(InputLines, GameLinesKeepOnlyTypableCharactersUpToTheCommandLine) {
    // The dropped "!" characters must not use up room in the command line: of 1 + 300000 + 200
    // characters, the "a" and the first 79 of the "b"s stay, 80 in all.
    const std::string long_line = "a" + std::string(300000, '!') + std::string(200, 'b') + "\n";
    const std::vector<InputLine> lines =
        read_lines("open locker!\n\n  take, hammer.\r\n" + long_line + "last");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "open locker");
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].text, "  take hammer");
    EXPECT_EQ(lines[3].text, "a" + std::string(79, 'b'));  // the rest dropped as read
    EXPECT_EQ(lines[4].text, "last");                      // no newline at the end
    for (const InputLine& line : lines) {
        EXPECT_FALSE(line.player_command);
    }
}

TEST(InputLines, PlayerCommandLinesAreKeptWholeUpToTheirLimit) {
    // With its "/" the line is one character longer than kPlayerLineLimit. It is therefore cut,
    // and the size kept counts the "/".
    const std::string path(kPlayerLineLimit, 'p');
    const std::vector<InputLine> lines =
        read_lines("/save my game.save\n/" + path + "\n /undo\nlook /undo\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].player_command);
    EXPECT_EQ(lines[0].text, "/save my game.save");
    EXPECT_FALSE(lines[0].cut);
    EXPECT_TRUE(lines[1].player_command);
    EXPECT_TRUE(lines[1].cut);
    EXPECT_EQ(lines[1].text.size(), kPlayerLineLimit);
    // Only a "/" that begins the line makes a player command.
    EXPECT_FALSE(lines[2].player_command);
    // In a game line "/" is a character that can't be typed, so it is dropped while the space
    // before it stays.
    EXPECT_EQ(lines[2].text, " undo");
    EXPECT_FALSE(lines[3].player_command);
}

TEST(InputLines, AFolderAsInputIsAReadError) {
    // Opening a folder for reading succeeds and the first read of it fails. The error thus shows
    // up in next(), not earlier, and error() is what tells it from an empty input.
    const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    InputLines reader(fd);
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.error(), EISDIR);
    ::close(fd);
}

TEST(PlayerCommands, ReadsEachCommandAndItsArgument) {
    struct Case {
        const char* line;
        PlayerCommandKind kind;
        std::size_t count;
        const char* file;
    };
    // The command word is read in any case, and spaces and a carriage return around the argument
    // are trimmed, while a space inside a file name stays. A count of 1 is also what the commands
    // that take no number report.
    const Case cases[] = {
        {"/undo", PlayerCommandKind::undo, 1, ""},
        {"/undo 12", PlayerCommandKind::undo, 12, ""},
        {"/UNDO  3 \r", PlayerCommandKind::undo, 3, ""},
        {"/restart", PlayerCommandKind::restart, 1, ""},
        {"/save", PlayerCommandKind::save, 1, ""},
        {"/save  my saves/one.save ", PlayerCommandKind::save, 1, "my saves/one.save"},
        {"/restore x", PlayerCommandKind::restore, 1, "x"},
        {"/Transcript ~/t.txt", PlayerCommandKind::transcript, 1, "~/t.txt"},
        {"/help", PlayerCommandKind::help, 1, ""},
        {"/warn", PlayerCommandKind::warn, 1, ""},
        {"/WARN off", PlayerCommandKind::warn, 1, ""},
    };
    for (const Case& c : cases) {
        const ParsedPlayerCommand parsed = parse_player_command(c.line);
        // Must be an ASSERT: the lines below look into the optional, which is empty for a refused
        // line.
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
        EXPECT_EQ(parsed.command->count, c.count) << c.line;
        EXPECT_EQ(parsed.command->file, c.file) << c.line;
    }
    // Three answers are told apart: no argument leaves `on` empty, which is not the same as off.
    EXPECT_EQ(parse_player_command("/warn").command->on, std::nullopt);
    EXPECT_EQ(parse_player_command("/Warn ON").command->on, true);
    EXPECT_EQ(parse_player_command("/warn off ").command->on, false);
}

TEST(PlayerCommands, RefusesWhatIsNoCommandWithAReason) {
    // The ";" in the first reasons shows that the message quotes the whole word, so "/undoo" isn't
    // taken for "/undo" with something after it. The number of 23 digits is too large for 64 bits
    // and must be refused, not wrapped round to some small count.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "no player command /;"},
        {"/quit", "no player command /quit;"},
        {"/undoo", "no player command /undoo;"},
        {"/undo 0", "/undo takes a number"},
        {"/undo -1", "/undo takes a number"},
        {"/undo 2x", "/undo takes a number"},
        {"/undo 99999999999999999999999", "/undo takes a number"},
        {"/restart now", "/restart takes nothing"},
        {"/help me", "/help takes nothing"},
        {"/transcript", "/transcript needs a file name"},
        {"/transcript   ", "/transcript needs a file name"},
        {"/warn maybe", "/warn takes on or off"},
        {"/warn on off", "/warn takes on or off"},
    };
    for (const auto& [line, reason] : cases) {
        const ParsedPlayerCommand parsed = parse_player_command(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_NE(parsed.error.find(reason), std::string::npos) << line << ": " << parsed.error;
    }
}

// Everything in the snapshot follows from the two arguments, so equal arguments give equal
// snapshots, whatever was noted in between. For instance state(0, 5) has room 1 unvisited even
// when it is noted after state(1, 5).
Snapshot state(std::int32_t room, std::int32_t flag) {
    Snapshot snapshot;
    snapshot.current_room = room;
    snapshot.visited = {true, room == 1};
    snapshot.flags = {flag};
    snapshot.items = {ItemPlace{room, false}};
    return snapshot;
}

TEST(UndoHistory, OnlyChangesAreMovesAndUndoGoesBackToTheStart) {
    UndoHistory history(state(0, 0));
    history.note(state(0, 0));  // LOOK: nothing changed
    EXPECT_EQ(history.moves(), 0u);
    history.note(state(1, 0));
    history.note(state(1, 5));
    history.note(state(1, 5));
    // The notes after the start are same, new, new, same, new: three moves. A note is compared
    // with the state just before it.
    history.note(state(0, 5));
    EXPECT_EQ(history.moves(), 3u);
    EXPECT_EQ(history.take_back(1), state(1, 5));
    EXPECT_EQ(history.moves(), 2u);
    // A state seen before is a move all the same.
    history.note(state(0, 0));
    EXPECT_EQ(history.moves(), 3u);
    EXPECT_EQ(history.take_back(1), state(1, 5));
    // Two moves are left here, so asking for 50 stops at the start. With none left, as in the last
    // call below, the start is given again.
    EXPECT_EQ(history.take_back(50), state(0, 0));
    EXPECT_EQ(history.moves(), 0u);
    EXPECT_EQ(history.take_back(1), state(0, 0));
}

// Note number i holds room i % 2, and since note 0 equals the start, the move count after note i
// is i. The last is 99999 in room 1; going back 1, 1 and 3 moves reaches notes 99998, 99997 and
// 99994, in rooms 0, 1 and 0.
TEST(UndoHistory, ManyMovesBetweenFewStatesStayAMoveAway) {
    UndoHistory history(state(0, 0));
    for (int i = 0; i < 100000; ++i) {
        history.note(state(i % 2, 0));
    }
    EXPECT_EQ(history.moves(), 99999u);  // the first note was the start again
    EXPECT_EQ(history.take_back(1), state(0, 0));
    EXPECT_EQ(history.take_back(1), state(1, 0));
    EXPECT_EQ(history.take_back(3), state(0, 0));
    EXPECT_EQ(history.moves(), 99994u);
}

TEST(Screen, TranscriptHoldsEveryLineShownSoFarThenGoesOnAppending) {
    Folder folder;
    const int out_fd = ::open((folder / "out").c_str(), O_WRONLY | O_CREAT, 0600);
    Output out(out_fd);
    {
        // With the echo shown by the terminal, show_echo leaves it out of the output but still
        // records it for transcripts: ">LOOK" is missing from "out" and present in both t1 and t2.
        // The block ends the Screen before the descriptor it writes through is closed.
        Screen screen(out, /*echo_shown_by_terminal=*/true);
        screen.show("You are in a hut.");
        screen.show_echo(">LOOK");
        // What comes back is the reason for a refusal, so an empty optional, read here as false,
        // means the transcript has started.
        EXPECT_FALSE(screen.start_transcript(folder / "t1"));
        screen.show("first after");
        EXPECT_FALSE(screen.flush());
        // A second transcript takes over from the first, which ends at "first after". It opens
        // with the whole record since the screen began, not with what came after t1.
        EXPECT_FALSE(screen.start_transcript(folder / "t2"));
        screen.show("second after");
        EXPECT_FALSE(screen.flush());
        const std::optional<std::string> refused = screen.start_transcript(folder / "no/such/t3");
        ASSERT_TRUE(refused);
        EXPECT_EQ(*refused, std::strerror(ENOENT));
        screen.show("third after");  // still to t2
        EXPECT_FALSE(screen.flush());
    }
    ::close(out_fd);
    EXPECT_EQ(read_text(folder / "out"),
              "You are in a hut.\nfirst after\nsecond after\nthird after\n");
    EXPECT_EQ(read_text(folder / "t1"), "You are in a hut.\n>LOOK\nfirst after\n");
    EXPECT_EQ(read_text(folder / "t2"),
              "You are in a hut.\n>LOOK\nfirst after\nsecond after\nthird after\n");
}

TEST(Screen, ATranscriptThatCannotBeWrittenStopsWithAReason) {
    Output out(::open("/dev/null", O_WRONLY));
    Screen screen(out, false);
    // /dev/full can be opened, but writes to it fail with ENOSPC. Nothing has been shown yet, so
    // the start goes through and the problem comes out at the flush. It is reported once: the
    // transcript is then off, and the next flush has nothing to complain of.
    EXPECT_FALSE(screen.start_transcript("/dev/full"));
    screen.show("a line");
    const std::optional<std::string> problem = screen.flush();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("No space left on device"), std::string::npos) << *problem;
    screen.show("no longer written");
    EXPECT_FALSE(screen.flush());
}

TEST(Output, KeepsTheFirstFailure) {
    Output full(::open("/dev/full", O_WRONLY));
    full.write_line("text");
    EXPECT_FALSE(full.flush());
    EXPECT_EQ(full.error(), ENOSPC);
    // Writing goes on being allowed after a failure, but flush() stays false and error() keeps its
    // value, so a caller may check at the end instead of after each line.
    full.write_line("more");
    EXPECT_FALSE(full.flush());
    EXPECT_EQ(full.error(), ENOSPC);
}

TEST(AtomicSave, ReplacesTheFileWholeAndLeavesNothingBeside) {
    Folder folder;
    write_text(folder / "game.save", "old save\n");
    EXPECT_FALSE(write_file_atomically(folder / "game.save", "new save\n"));
    EXPECT_EQ(read_text(folder / "game.save"), "new save\n");
    EXPECT_FALSE(write_file_atomically(folder / "fresh.save", "made\n"));
    EXPECT_EQ(read_text(folder / "fresh.save"), "made\n");
    // Counts entries to catch a temporary file left behind: game.save and fresh.save make two.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST(AtomicSave, RefusesWhatIsNoFileAndWhereNoFileCanBe) {
    Folder folder;
    fs::create_directory(folder / "a folder");
    const std::pair<std::string, std::string> cases[] = {
        {folder / "a folder", std::strerror(EISDIR)},
        {"/dev/full", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {folder / "missing/game.save", std::strerror(ENOENT)},
    };
    for (const auto& [path, reason] : cases) {
        const std::optional<std::string> refused = write_file_atomically(path, "x\n");
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(*refused, reason) << path;
    }
    // Replacing the target by a new file could, for a user with the rights, put a plain file where
    // the device was. This checks that the refused targets are still what they were.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_directory(folder / "a folder"));
}

TEST(AtomicSave, AFailedWriteKeepsTheOldSave) {
    // Writes past the file size limit fail as on a full disk; in a child, so
    // the limit stays there.
    Folder folder;
    write_text(folder / "game.save", "old save\n");
    const pid_t child = ::fork();
    // SIGXFSZ ends a process by default; ignored, it lets the write fail with EFBIG instead. The
    // new save has 18 bytes against a limit of 4, so it can't be written whole.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<std::string> refused =
            write_file_atomically(folder / "game.save", "a longer new save\n");
        // The child answers through its exit status, because a failed EXPECT there would be lost
        // to the parent. _Exit runs no destructors, so the child's copy of `folder` doesn't delete
        // the directory the parent goes on to check.
        std::_Exit(refused && *refused == std::strerror(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_text(folder / "game.save"), "old save\n");
    // One entry means that the unfinished new file was removed as well.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(RegularFiles, RefusesWhatIsNoRegularFileWithoutBlocking) {
    Folder folder;
    // A plain open of a FIFO for reading waits for a writer, and /dev/zero has no end, so a reader
    // that didn't look at the file type would hang here. The link to the device is followed: the
    // reason speaks of a device, not of a link.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_directory(folder / "folder");
    { std::ofstream large(folder / "large", std::ios::binary); }
    fs::resize_file(folder / "large", 5000);
    write_text(folder / "small", "four");
    const std::pair<std::string, std::string> cases[] = {
        {folder / "fifo", "a FIFO, not a regular file"},
        {folder / "zero", "a device, not a regular file"},
        {folder / "folder", std::strerror(EISDIR)},
        {folder / "missing", std::strerror(ENOENT)},
        {folder / "large", "larger than the limit"},
    };
    for (const auto& [path, reason] : cases) {
        std::string contents;
        const std::optional<std::string> refused = read_regular_file(path, 4096, contents);
        ASSERT_TRUE(refused) << path;
        // rfind from position 0 asks whether the message begins with the reason; more text may
        // follow it.
        EXPECT_EQ(refused->rfind(reason, 0), 0u) << path << ": " << *refused;
    }
    std::string contents;
    EXPECT_FALSE(read_regular_file(folder / "small", 4096, contents));
    EXPECT_EQ(contents, "four");
}

TEST(TableFiles, NamesTheFileAndTheReason) {
    Folder folder;
    // Starts from a full set of empty files, which can be read as tables, so each error below
    // comes from the one file spoilt for it.
    for (const TableKind& kind : kTableKinds) {
        write_text(folder / std::string(kind.file_name), "");
    }
    fs::remove(folder / "flags.txt");
    fs::create_directory(folder / "flags.txt");
    std::string error;
    EXPECT_FALSE(read_table_files(folder.path().string(), error));
    EXPECT_EQ(error,
              "cannot read table file " + (folder / "flags.txt") + ": " + std::strerror(EISDIR));
    fs::remove(folder / "flags.txt");
    // The limit itself is already too large: a file of kTableFileLimit bytes is refused, one byte
    // less is read. flags.txt is made a file again first, so that words.txt is the sole cause
    // left.
    fs::resize_file(folder / "words.txt", kTableFileLimit);
    write_text(folder / "flags.txt", "");
    EXPECT_FALSE(read_table_files(folder.path().string(), error));
    EXPECT_EQ(error, "cannot read table file " + (folder / "words.txt") +
                         ": larger than the limit of 16 MB");
    fs::resize_file(folder / "words.txt", kTableFileLimit - 1);
    EXPECT_TRUE(read_table_files(folder.path().string(), error)) << error;
}

}  // namespace
