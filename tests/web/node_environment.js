// The test program's environment under node is the process's own, as for any program on
// the machine: gtest takes its shard from it and the tests their temporary folder.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  Object.assign(ENV, process.env);
});
