// The undo history of a model: the states the object went through, command by command, so that
// Undo and Redo give each one back exactly (every vertex, join and polygon record, the counts,
// the selection with its box, and the file name).
//
// The history keeps one copy of the current state (the image) and, for every step, only the
// records the step rewrote: for each array the one run of records from the first to the last
// that differs between the two states, holding the state on the other side of the step. Taking
// a step back or forward exchanges that run with the model's, so the step then holds the state
// just left, and the same step serves both ways.
//
// Changes that are no step of their own (a selection, the renderer's depth sort of the polygons,
// the file name of a "Save as", anything done to the model outside the commands) are folded
// into the current state by TakeState before the next command or move, and into the runs of the
// steps on either side, so that going back and forth still ends in the state as it was.
//
// Memory is bounded: images of 128 whole models of the model's capacities (31.4 MB for the
// capacities 4900, 4200, 4200; 21.7 MB for 2900, 3200, 3200), the image included; the oldest
// steps go first when a new one does not fit. No step is larger than one whole model, so at least
// 126 steps fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/Model.h"

class ModelHistory {
  public:
    // The model as it is now is the first state; nothing to go back to.
    explicit ModelHistory(const Model& model);
    ~ModelHistory();
    ModelHistory(const ModelHistory&) = delete;
    ModelHistory& operator=(const ModelHistory&) = delete;

    // Before a command: what changed in the model since the history last saw it becomes part of
    // the current state (not a step).
    void TakeState(const Model& model);
    // After a command: what it changed since TakeState becomes a new step, the steps ahead are
    // dropped and the oldest ones too when the memory bound is reached. Nothing when the command
    // changed nothing; true when a step was recorded.
    bool RecordStep(const Model& model);
    // The model back to the state of the last TakeState (a failed command leaves no trace).
    void Restore(Model& model) const;

    // Undo and Redo: the model goes one step back or forward (after TakeState). False, and
    // nothing changed, when there is no step that way.
    bool StepBack(Model& model);
    bool StepForward(Model& model);
    // Reverses the last move through the history: after a command or a step forward it steps
    // back, after a step back it steps forward again. False when there is nothing to reverse.
    bool ReverseLastMove(Model& model);

    size_t StepsBack() const { return cursor_; }
    size_t StepsForward() const { return steps_.size() - cursor_; }
    // The memory the history holds (the image and the steps) and its bound, in bytes.
    size_t Bytes() const;
    size_t BudgetBytes() const { return budgetBytes_; }

  private:
    enum class Move : uint8_t { none, forward, back };

    // A run of records from index first on.
    template <typename Record>
    struct Run {
        uint16_t first = 0;
        std::vector<Record> records;
    };
    // The scalars of a state.
    struct Counts {
        uint16_t vertexCount = 0, joinCount = 0, polygonCount = 0, selectedCount = 0;
        Vector3 selectionMax, selectionMin;
        std::string fileName;
    };
    // The current state: every array at its capacity.
    struct State {
        Counts counts;
        std::vector<ModelVertex> vertices;
        std::vector<Join> joins;
        std::vector<ModelPolygon> polygons;
        std::vector<uint16_t> selection;
    };
    // One step: the runs and scalars of the state on its other side.
    struct Step {
        Counts counts;
        Run<ModelVertex> vertices;
        Run<Join> joins;
        Run<ModelPolygon> polygons;
        Run<uint16_t> selection;
    };

    static Counts CountsOf(const Model& model);
    static bool SameCounts(const Counts& a, const Counts& b);
    static void GiveCounts(const Counts& counts, Model& model);

    void Exchange(Step& step, Model& model);
    void Trim();
    size_t StepBytes(const Step& step) const;

    State image_;
    std::deque<Step> steps_;
    size_t cursor_ = 0;  // steps_[0 .. cursor_) lie behind the current state
    size_t stepBytes_ = 0;
    size_t budgetBytes_ = 0;
    Move lastMove_ = Move::none;
};

// The memory bound of the history of a model of these capacities (128 whole-model images).
size_t HistoryBudgetBytes(uint16_t vertexCapacity, uint16_t joinCapacity, uint16_t polygonCapacity);
