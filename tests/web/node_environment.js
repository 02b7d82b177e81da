// The test program's environment under node is the process's own, as for any program on
// the machine: gtest takes its shard from it and the tests their temporary folder. (A
// program that never reads its environment has no ENV to fill.)
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
});
