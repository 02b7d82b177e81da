'use strict';
// The offline cache's worker slowed as its page is: DevTools' network emulation holds for
// the target it is set on, and the worker, a target of its own, would otherwise download
// at full speed. It is applied when the worker appears, so the worker's very first request
// may pass unslowed. `report` hears, for each worker, "slowed" or why it was not.
function slowWorkers(browser, network, report) {
  browser.on('targetcreated', async target => {
    if (target.type() !== 'service_worker') return;
    try {
      const session = await target.createCDPSession();
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', {
        offline: false,
        latency: network.latency,
        downloadThroughput: network.download,
        uploadThroughput: network.upload,
      });
      report('slowed');
    } catch (error) {
      report(`not slowed (${error.message})`);
    }
  });
}

module.exports = {slowWorkers};
