#pragma once
// Error codes of the save layer (class 4). The string table holds a message
// for each number, so getErrorText() gives the reason in words; the detail
// names what failed (a field, a human identifier, a file).
#include "rerrors.h"

constexpr uint32_t erSaveSignature = 0x040A2774;      // 10100 not a save: no "ErSg"
constexpr uint32_t erSaveHeader = 0x040A2775;         // 10101 header cut short; detail: field
constexpr uint32_t erSaveLongString = 0x040A2776;     // 10102 string of 64 bytes or more; detail: field
constexpr uint32_t erSaveWorldLength = 0x040A2777;    // 10103 world block length missing
constexpr uint32_t erSaveVarList = 0x040A2778;        // 10104 variable list unreadable; detail: which
constexpr uint32_t erSaveHumanName = 0x040A2779;      // 10105 human without a name in [humans]
constexpr uint32_t erSaveLocator = 0x040A277A;        // 10106 human's locator not in the current map
constexpr uint32_t erSaveCharacter = 0x040A277B;      // 10107 character record unreadable
constexpr uint32_t erSaveNoCharacter = 0x040A277C;    // 10108 no character found
constexpr uint32_t erSaveWorldData = 0x040A277D;      // 10109 world block does not decompress
constexpr uint32_t erSaveMapData = 0x040A277E;        // 10110 current map block does not decompress
constexpr uint32_t erSaveBlockCut = 0x040A277F;       // 10111 a map block runs past the end of the file
constexpr uint32_t erSaveTooManyHumans = 0x040A2780;  // 10112 implausible human count
constexpr uint32_t erSaveTooLong = 0x040A2781;        // 10113 a string too long to write; detail: the text
constexpr uint32_t erSaveSourceChanged = 0x040A2782;  // 10114 source file changed since loading
constexpr uint32_t erSaveSourceOpen = 0x040A2783;     // 10115 source file cannot be read; detail: path
constexpr uint32_t erSaveTempFile = 0x040A2784;       // 10116 temporary file cannot be made; detail: path
constexpr uint32_t erSaveWriteFailed = 0x040A2785;    // 10117 writing failed; detail: what
constexpr uint32_t erSaveBackup = 0x040A2786;         // 10118 backup cannot be made; detail: path
constexpr uint32_t erSaveReplace = 0x040A2787;        // 10119 new file cannot take the save's name
constexpr uint32_t erSaveNotLoaded = 0x040A2788;      // 10120 nothing loaded to write
constexpr uint32_t erSaveNulByte = 0x040A2789;        // 10121 a NUL inside a name or text; detail: where
// Opening the save file; detail: path, parameter: the system's error number
constexpr uint32_t erSaveNotFound = 0x040A278A;      // 10122 no such file
constexpr uint32_t erSaveNoAccess = 0x040A278B;      // 10123 permission denied
constexpr uint32_t erSaveIsFolder = 0x040A278C;      // 10124 a folder
constexpr uint32_t erSaveNotRegular = 0x040A278D;    // 10125 a FIFO, device or socket
constexpr uint32_t erSaveLinkLoop = 0x040A278E;      // 10126 symbolic links in a loop
constexpr uint32_t erSaveTooLarge = 0x040A278F;      // 10127 2 GiB or more: the format's lengths cannot reach
constexpr uint32_t erSaveOpenFailed = 0x040A2790;    // 10128 any other reason the file does not open
constexpr uint32_t erSaveNoTempFolder = 0x040A2791;  // 10129 no safe folder for temporary files
constexpr uint32_t erSaveLockBusy = 0x040A2792;      // 10130 another program is writing into the folder; detail: folder
constexpr uint32_t erSaveLockFailed =
    0x040A2793;  // 10131 the folder cannot be locked; detail: the save, parameter: errno
constexpr uint32_t erSaveBackupNotFile = 0x040A2794;   // 10132 the backup's name holds something else; detail: path
constexpr uint32_t erSaveHistory = 0x040A2795;         // 10133 (a warning) the replaced file is not in the history
constexpr uint32_t erSaveRestoreDamaged = 0x040A2796;  // 10134 a history entry does not read as a save; detail: path
constexpr uint32_t erSaveSourceGone = 0x040A2797;  // 10135 overwrite asked, but the loaded file was rewritten in place
constexpr uint32_t erSaveCancelled = 0x040A2798;   // 10136 the user stopped the open or the save
constexpr uint32_t erSaveIsBackup = 0x040A2799;    // 10137 a save named "*.bak" would be its own backup; detail: path
constexpr uint32_t erSaveTargetNotFile = 0x040A279A;  // 10138 the target exists but is not a regular file; detail: path
constexpr uint32_t erSaveHistoryBlocked =
    0x040A279B;  // 10139 the backup's version cannot enter the history; detail: the backup, parameter: errno
constexpr uint32_t erSaveFolderMissing = 0x040A279C;  // 10140 the save's folder does not exist; detail: folder

// True for the codes of openSaveFile: the file itself could not be read as a
// file (as opposed to a file that is not a save).
bool isFileOpenFailure(uint32_t code);

// Codes whose parameter is the system's error number (errno), so that the
// reason can name the system's cause (a full disk, a missing permission).
bool errorCarriesSystemCode(uint32_t code);
