#pragma once
// Shared pieces of the editor's GUI tests: generated saves in a scratch
// folder, a settings store of their own, and fake pages that record what the
// main window asks of them.
#include "editorpage.h"
#include "pagefactoryset.h"
#include "samplegen/save.h"
#include "scratchdir.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A settings store of the suite's own: points QSettings at a fresh scratch
// folder and sets the editor's settings identity. Held as a member of the
// test object, it is made after the application object and before any test
// uses QSettings.
class IsolatedSettings {
public:
    IsolatedSettings();

private:
    ScratchDir m_dir;
};

// Writes a generated save to path, last written at mtime (seconds since 1970).
void writeSaveFile(const std::string& path, uint64_t seed, int64_t mtime, const samplegen::DemoOptions& options = {});
void setFileTime(const std::string& path, int64_t mtime);
// A demo save at map lev_aryaneast.lvl, saved on 05.03.2024 14:07:09, whose
// short description is kAryanEastTitle.
samplegen::DemoOptions aryanEastOptions();
extern const char* const kAryanEastTitle;

QString qs(const std::string& text);

class dSave;
// The whole save at path as the editor reads it; null when it does not load.
std::unique_ptr<dSave> readModel(const std::string& path);

class CVeskSaveEditorDoc;
// An edit through the document, as a page makes it: the first character's
// money goes up by one.
void editSomething(CVeskSaveEditorDoc& document);

// What the fakes saw, in order ("build pers:Артём", "store city:NORCITY" ...).
struct PageLog {
    std::vector<std::string> events;
    int alive = 0;
    int count(const std::string& event) const;
    void clear() { events.clear(); }
};

class FakePage : public QWidget, public CEditorPage {
public:
    FakePage(PageLog& log, std::string name, QWidget* parent);
    ~FakePage() override;
    QWidget* widget() override { return this; }
    void initialUpdate() override;
    // Logs "field <name>:<key>".
    bool showField(const char* key) override;
    PageLog& log;
    std::string name;
};

class FakeLocationPage : public QWidget, public CEditorPage {
public:
    FakeLocationPage(PageLog& log, std::string name, QWidget* parent);
    ~FakeLocationPage() override;
    QWidget* widget() override { return this; }
    void initialUpdate() override;
    PageLog& log;
    std::string name;
};

class FakeVariablesPage : public QWidget, public CVariablesPage {
public:
    FakeVariablesPage(PageLog& log, std::string name, CEditingDocument& document, QWidget* parent);
    ~FakeVariablesPage() override;
    QWidget* widget() override { return this; }
    void initialUpdate() override;
    bool isCommandEnabled(Command command) const override;
    void runCommand(Command command) override;
    // Logs "show <name>:<variable>" for a variable (then true).
    bool showVariable(const dVar* var) override;
    PageLog& log;
    std::string name;
    CEditingDocument& document;
    std::vector<Command> enabled;
};

// A factory of fakes. Cities listed in skipCities answer nullptr.
struct FakePages {
    PageLog log;
    std::vector<std::string> skipCities;
    std::vector<FakePage*> pers;
    std::vector<FakeLocationPage*> locations;
    std::vector<FakeVariablesPage*> variables;
    CPageFactory factory();
    // Forgets the pointers of pages a rebuild destroyed.
    void forget();
};
