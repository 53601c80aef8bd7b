#include "Platform/Foundation/ThreadScratch.h"

namespace tw {

namespace {

// The calling thread's scratch, newest first. A plain pointer needs no
// destruction at thread exit, so it outlives every scratch that unlinks itself.
ThreadScratchBase*& firstScratch() {
    thread_local ThreadScratchBase* first = nullptr;
    return first;
}

} // namespace

ThreadScratchBase::ThreadScratchBase() : next_(firstScratch()) { firstScratch() = this; }

ThreadScratchBase::~ThreadScratchBase() {
    for (ThreadScratchBase** link = &firstScratch(); *link; link = &(*link)->next_)
        if (*link == this) {
            *link = next_;
            return;
        }
}

void ThreadScratchBase::releaseThisThread() {
    for (ThreadScratchBase* scratch = firstScratch(); scratch; scratch = scratch->next_) scratch->release();
}

} // namespace tw
