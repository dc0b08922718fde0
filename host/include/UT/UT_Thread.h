#pragma once
// UT_Thread: what the host tells of its threads. getNumProcessors() is the number of threads
// the host lets its own and its plug-ins' parallel work use: the machine's processors, or fewer
// when the user limits the host.

class UT_Thread {
 public:
  static int getNumProcessors();
};
