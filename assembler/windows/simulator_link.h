// How "в симулятор" hands a saved code file to Orvanta. The two programs stay apart: they meet
// only through the file and one local message. The program's link asks an Orvanta already
// running for the same user to load the file (through the local socket of desktop/handoff.h),
// and starts a new Orvanta with the file when none listens; tests give a link of their own.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace quillet {

class SimulatorLink {
  public:
    virtual ~SimulatorLink() = default;
    // Opens the code file in Orvanta. Empty when it was handed over; otherwise why not, for a
    // message box.
    virtual QString Open(const QString& codeFile) = 0;
    // What the next file's program needs of the simulator's choices ("m", "rvc", "services";
    // common/program_needs.h), handed over with it.
    void SetNeeds(const QStringList& needs) { needs_ = needs; }
    const QStringList& Needs() const { return needs_; }

  protected:
    QStringList needs_;
};

// Where the orvanta program is looked for before PATH: beside this program (an installed
// toolset), then where the build tree puts it (build/simulator/windows beside
// build/assembler/windows).
QStringList OrvantaBesideThisProgram();

class LocalSimulatorLink final : public SimulatorLink {
  public:
    // `socketPath`: empty when the user's runtime folder has no safe place for it (then a new
    // Orvanta is always started); `programs`: the places looked at before PATH.
    LocalSimulatorLink(QString socketPath, QStringList programs);
    QString Open(const QString& codeFile) override;

    // The orvanta program that would be started: the first of `programs` that can be run, else
    // "orvanta" on PATH; empty when there is none.
    QString Program() const;

  private:
    QString socketPath_;
    QStringList programs_;
    QElapsedTimer started_;  // since this link last started an Orvanta
};

}  // namespace quillet
