#include "platform/HeapTuning.h"

// Nothing to tune on Windows: its heap already serves every thread from one process heap
// (with the low-fragmentation front end on by default), gives blocks beyond half a
// megabyte mappings of their own whenever they come, and hands freed room back by itself.
void HeapTuning::Apply() {}

void HeapTuning::AfterLoading() {}

void HeapTuning::AfterStateSwitch() {}
