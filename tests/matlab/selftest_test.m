% Tests of quorvane_selftest, the check a MATLAB user runs once: it passes
% on a correct module and names the module it found, and it catches a
% module whose bits are wrong (a lost -0, a last-bit change) while taking
% any NaN for a NaN. The faulty modules are stand-ins (a quorvane.m that
% runs the reference loop and then changes its outputs) put in front of
% the path.
%   Octave:  run_suite('selftest_test.m', module)
% with quorvane_selftest and the module under test on the path.
module = which('quorvane');
% A folder of this run's own: the suite runs this file against several
% modules at once, and a shared folder let one run load another's stand-in.
fault_dir = tempname();

%% The module under test passes, and the report names it
report = evalc('passed = quorvane_selftest();');
assert(passed, 'the self-test failed:\n%s', report);
assert(~isempty(strfind(report, ['module:   ', module])), 'report:\n%s', report);
assert(~isempty(strfind(report, ['mexext ', mexext])), 'report:\n%s', report);

%% Wrong bits are caught, a NaN of another sign is not
% Each row: how the stand-in changes Y and ysum, whether the self-test
% must pass, and the check that must fail.
faults = {
  'Y(Y == 0) = 0;', false, 'no numerator: -0 in Y, +0 in ysum'
  'Y(end) = Y(end) + eps(Y(end)); ysum(end) = ysum(end) + eps(ysum(end));', false, 'two lines feeding each other'
  'Y(isnan(Y)) = -Y(isnan(Y)); ysum(isnan(ysum)) = -ysum(isnan(ysum));', true, ''
  };
if ~exist(fault_dir, 'dir')
  mkdir(fault_dir);
end
for f = 1:size(faults, 1)
  [change, should_pass, failing] = faults{f, :};
  fid = fopen(fullfile(fault_dir, 'quorvane.m'), 'w');
  fprintf(fid, ['function [Y, ysum] = quorvane(x, m, b, a, A)\n', ...
                'if size(A, 1) ~= numel(m)\n', ...
                '  error(''quorvane: Feedbackmatrix must be of size length(m) x length(m).'');\n', ...
                'end\n[Y, ysum] = reference_fdn(x, m, b, a, A);\n%s\nend\n'], change);
  fclose(fid);
  addpath(fault_dir);
  clear('quorvane');
  rehash();
  unwind = onCleanup(@() rmpath(fault_dir));
  report = evalc('passed = quorvane_selftest();');
  assert(passed == should_pass, 'stand-in "%s": passed %d\n%s', change, passed, report);
  if ~should_pass
    assert(~isempty(strfind(report, ['FAIL  ', failing])), 'stand-in "%s":\n%s', change, report);
    try
      evalc('quorvane_selftest()');
      error('no error');
    catch err
      assert(~isempty(strfind(err.message, 'check(s) failed')), 'message: %s', err.message);
    end
  end
  clear unwind
end
delete(fullfile(fault_dir, 'quorvane.m'));
rmdir(fault_dir);
rehash();
assert(strcmp(which('quorvane'), module));
