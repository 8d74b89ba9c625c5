function passed = quorvane_selftest()
%QUORVANE_SELFTEST  Check the quorvane module this host loads, bit for bit.
%   quorvane_selftest runs the compiled quorvane that MATLAB (or Octave)
%   finds on the path on networks whose outputs were worked out by hand,
%   and compares every output bit for bit: signed zeros must match, and a
%   NaN must be NaN (its sign and payload are not fixed). It also makes
%   one call quorvane must refuse and checks the message. It prints which
%   module file it loaded, the platform and the host, and one line per
%   check; where a check fails it stops with an error that says which.
%   Run it once after installing, or after build_quorvane.
%
%   passed = quorvane_selftest returns true when every check passed, and
%   false (without stopping) when any failed.
%
%   See also quorvane, build_quorvane.
module = which('quorvane');
if exist('OCTAVE_VERSION', 'builtin')
  host = ['GNU Octave ', OCTAVE_VERSION];
else
  host = ['MATLAB ', version];
end
fprintf('quorvane self-test\n  module:   %s\n  platform: %s (mexext %s)\n  host:     %s\n', ...
        module, computer, mexext, host);

% Each case: a name, quorvane's five arguments, and Y and ysum as worked
% out by hand from the recursion (help quorvane).
cases = {
  'one line: the impulse leaves 2 samples late and returns at half strength', ...
      {[1; 0; 0; 0; 0; 0], 2, 1, 1, 0.5}, [0; 0; 1; 0; 0.5; 0], [0; 0; 1; 0; 0.5; 0]
  'delay 0: sample 1 does not see its own feedback', ...
      {[1; 0; 0; 0], 0, [1 0.5], 2, 0.5}, [0.5; 0.3125; 0.0390625; 0.0048828125], ...
      [0.5; 0.3125; 0.0390625; 0.0048828125]
  'two lines feeding each other', ...
      {[1 0; 0 0; 0 0; 0 0; 0 0], [1 2], [1 0; 0.5 0.5], [1 -0.5; 2 0], [0 0.5; 0.5 0]}, ...
      [0 0; 1 0; 0.5 0; 0.25 0.125; 0.1875 0.1875], [0; 1; 0.5; 0.375; 0.375]
  'no numerator: -0 in Y, +0 in ysum', ...
      {[1; 2; 3], 1, zeros(1, 0), -2, 0.5}, -[0; 0; 0], [0; 0; 0]
  'a delay as long as the signal outputs only zeros', ...
      {ones(3, 2), [0 3], [1; -1], [1; -1], ones(2)}, [1 -0; 1 -0; 1 -0], [1; 1; 1]
  'a divisor of 0: infinities and NaN', ...
      {[1; 0; -1], 0, 1, 0, 0}, [Inf; NaN; -Inf], [Inf; NaN; -Inf]
  'a NaN crosses a zero feedback matrix', ...
      {[NaN 1; 0 0; 0 0], [0 1], [1; 1], [1; 1], zeros(2)}, [NaN 0; 0 NaN; 0 NaN], [NaN; NaN; NaN]
  'no lines', ...
      {zeros(5, 0), [], zeros(0, 2), zeros(0, 1), []}, zeros(5, 0), zeros(5, 1)
  };

failures = {};
for c = 1:size(cases, 1)
  [name, args, expected_Y, expected_ysum] = cases{c, :};
  try
    [Y, ysum] = quorvane(args{:});
    problem = [differs(Y, expected_Y, 'Y'), differs(ysum, expected_ysum, 'ysum')];
  catch err
    problem = ['stopped: ', err.message];
  end
  failures = report(failures, name, problem);
end

% A refused call: the feedback matrix has the wrong size.
expected_message = 'Feedbackmatrix must be of size length(m) x length(m).';
problem = 'returned instead of refusing the call';
try
  quorvane(ones(4, 2), [1 2], ones(2, 1), ones(2, 1), 1);
catch err
  problem = '';
  if isempty(regexp(err.message, ['(^|: )', regexptranslate('escape', expected_message), '$'], 'once'))
    problem = sprintf('message "%s", expected "%s"', err.message, expected_message);
  end
end
failures = report(failures, 'a wrong call is refused with its message', problem);

passed = isempty(failures);
if passed
  fprintf('quorvane self-test: all %d checks passed\n', size(cases, 1) + 1);
elseif nargout == 0
  error('quorvane:selftest', 'quorvane self-test: %d check(s) failed: %s', ...
        numel(failures), strjoin(failures, '; '));
end
end

function failures = report(failures, name, problem)
if isempty(problem)
  fprintf('  pass  %s\n', name);
else
  fprintf('  FAIL  %s: %s\n', name, problem);
  failures{end + 1} = name;
end
end

function problem = differs(actual, expected, what)
% '' where actual has expected's class, size and bits (any NaN for a
% NaN), else what differs.
problem = '';
if ~isa(actual, 'double') || ~isreal(actual) || ~isequal(size(actual), size(expected))
  problem = sprintf('%s is a %s %s, expected a real double %s. ', what, class(actual), ...
                    mat2str(size(actual)), mat2str(size(expected)));
  return
end
nan_expected = isnan(expected(:));
bits_differ = typecast(actual(:), 'uint64') ~= typecast(expected(:), 'uint64');
wrong = (isnan(actual(:)) ~= nan_expected) | (~nan_expected & bits_differ);
if any(wrong)
  k = find(wrong, 1);
  problem = sprintf('%s(%d) is %s (bits %s), expected %s (bits %s). ', what, k, ...
                    num2str(actual(k), 17), hex_bits(actual(k)), ...
                    num2str(expected(k), 17), hex_bits(expected(k)));
end
end

function text = hex_bits(value)
% The 64 bits of a double in hexadecimal, as two 32-bit halves (every
% platform quorvane ships for is little-endian).
halves = typecast(value, 'uint32');
text = sprintf('%08x%08x', halves(2), halves(1));
end
