% Tests of quorvane as MATLAB code calls it.
%   MATLAB:  runtests('quorvane_test')
%   Octave:  run_suite('quorvane_test.m')
% with the module to test and this folder on the path. Results are compared
% bit for bit with reference_fdn, a plain loop in this folder; messages are
% compared exactly.

% Shared setup: a three-line network with every kind of term, used by the
% call-form tests.
x3 = [1 0 -2; 0 0.5 0; 0 0 0; 0.25 0 1; 0 0 0; 0 -1 0; 0 0 0; 0 0 0];
m3 = [1; 3; 0];
b3 = [1 0.5; 0.25 -0.5; 2 0];
a3 = [1 -0.25; 2 0.5; -1 0];
A3 = [0.5 -0.5 0.25; 0.5 0.5 0; -0.25 0 0.5];
[Y3, ysum3] = reference_fdn(x3, m3, b3, a3, A3);
x1 = [1; 0; 0; 0; 0];          % a one-line signal

%% Octave and MATLAB call the compiled module, not the help file
% In Octave that is the package's native function (.oct) or a MEX file.
assert(exist('quorvane') == 3, 'quorvane is not a compiled function on the path'); %#ok<EXIST>
[~, ~, ext] = fileparts(which('quorvane'));
compiled = {['.' mexext]};
if exist('OCTAVE_VERSION', 'builtin')
  compiled{end + 1} = '.oct';
end
assert(any(strcmp(ext, compiled)), 'quorvane resolves to a %s file', ext);
assert_same_bits(quorvane(x3, m3, b3, a3, A3), Y3, 'Y');

%% help quorvane shows the call form, the shapes and every message
text = evalc('help quorvane');
expected = {'[Y, ysum] = quorvane(x, m, b, a, A)', ...
            'N x L', '1 x L or L x 1', 'L x Nb', 'L x Na', 'L x L', 'N x 1', ...
            'Too many inputs arguments.', 'At least 5 inputs required.', ...
            'Too many output arguments.', ...
            'Input parameter no. 2 must be real.', ...
            'Input signal must have length(m) channels.', ...
            'Absorption filter coefficient matrices must have length(m) rows.', ...
            'Absorption filter coefficient matrices must be real.', ...
            'Feedbackmatrix must be of size length(m) x length(m).', ...
            'Feedbackmatrix must be real.', ...
            '"length(m)" in these messages stands for L', ...
            'quorvane.mexmaca64', 'Example'};
for k = 1:numel(expected)
  assert(~isempty(strfind(text, expected{k})), ...
         'help quorvane does not show "%s"', expected{k});
end

%% Worked examples give the values worked out by hand
% Each row: x, m, b, a, A, then the expected Y and ysum. The reference is
% held to the hand-worked values, the module to the reference.
cases = {
  % one line: the impulse leaves 2 samples late, returns at half strength
  [1;0;0;0;0;0], 2, 1, 1, 0.5, [0;0;1;0;0.5;0], [0;0;1;0;0.5;0]
  % delay 0: sample 0 does not see its own feedback
  [1;0;0;0], 0, [1 0.5], 2, 0.5, ...
      [0.5;0.3125;0.0390625;0.0048828125], [0.5;0.3125;0.0390625;0.0048828125]
  % two lines feeding each other
  [1 0;0 0;0 0;0 0;0 0], [1 2], [1 0;0.5 0.5], [1 -0.5;2 0], [0 0.5;0.5 0], ...
      [0 0;1 0;0.5 0;0.25 0.125;0.1875 0.1875], [0;1;0.5;0.375;0.375]
  % no numerator: +0 divided by a negative divisor is -0; ysum stays +0
  [1;2;3], 1, zeros(1, 0), -2, 0.5, [-0;-0;-0], [0;0;0]
  % a delay of N or more reads only the lead-in, even when fed back
  ones(3, 2), [0 3], [1;-1], [1;-1], ones(2), [1 -0;1 -0;1 -0], [1;1;1]
  % divisor zero
  [1;0;-1], 0, 1, 0, 0, [Inf;NaN;-Inf], [Inf;NaN;-Inf]
  % a NaN crosses a zero feedback matrix: 0 * NaN is NaN
  [NaN 1;0 0;0 0], [0 1], [1;1], [1;1], zeros(2), [NaN 0;0 NaN;0 NaN], [NaN;NaN;NaN]
};
for c = 1:size(cases, 1)
  [x, m, b, a, A, Yw, ysumw] = cases{c, :};
  [Yr, ysumr] = reference_fdn(x, m, b, a, A);
  assert_same_bits(Yr, Yw, sprintf('case %d reference Y', c));
  assert_same_bits(ysumr, ysumw, sprintf('case %d reference ysum', c));
  [Y, ysum] = quorvane(x, m, b, a, A);
  assert_same_bits(Y, Yr, sprintf('case %d Y', c));
  assert_same_bits(ysum, ysumr, sprintf('case %d ysum', c));
end

%% Seeded random networks of many shapes match the reference bit for bit
% Each row: L, N, Nb, Na, largest delay. The last rows hold a 16-line
% network of the demo's kind and a signal without samples.
shapes = [1 1 1 1 0; 1 40 0 1 3; 2 30 1 1 5; 3 40 3 2 4; 4 50 2 4 7; ...
          5 25 4 3 2; 2 12 1 3 0; 16 60 2 2 9; 3 0 2 2 3];
rng(7);
for c = 1:size(shapes, 1)
  L = shapes(c, 1); N = shapes(c, 2); Nb = shapes(c, 3); Na = shapes(c, 4);
  x = 2 * rand(N, L) - 1;
  m = floor(rand(1, L) * (shapes(c, 5) + 1)) + 0.5 * rand(1, L);
  b = 2 * rand(L, Nb) - 1;
  a = [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2];
  A = (2 * rand(L) - 1) / L;
  [Yr, ysumr] = reference_fdn(x, m, b, a, A);
  [Y, ysum] = quorvane(x, m, b, a, A);
  assert_same_bits(Y, Yr, sprintf('shape %d Y', c));
  assert_same_bits(ysum, ysumr, sprintf('shape %d ysum', c));
end

%% Infinities, NaN and signed zeros travel by IEEE rules
x = [Inf 0; -0 NaN; 0 0; 1 -Inf; 0 0; 0 0];
m = [1 0];
b = [1 0; -0 1];
a = [1 0.5; -2 0];
A = [0 1; 0 0];             % zero gains are formed and added, not skipped
[Yr, ysumr] = reference_fdn(x, m, b, a, A);
[Y, ysum] = quorvane(x, m, b, a, A);
assert_same_bits(Y, Yr, 'Y');
assert_same_bits(ysum, ysumr, 'ysum');

%% m as a row, a column, a scalar or a matrix's first column
assert_same_bits(quorvane(x3, m3', b3, a3, A3), Y3, 'row m');
assert_same_bits(quorvane(x3, [m3, [9; 8; 7]], b3, a3, A3), Y3, 'first column of m');
assert_same_bits(quorvane(x1, 2, [1 0.5], 1, 0.5), ...
                 reference_fdn(x1, 2, [1 0.5], 1, 0.5), 'scalar m');

%% Fractional delays are truncated toward zero
% 3.9 acts as 3, -0.9 as 0 and 1.5 as 1.
m = [1.5; 3.9; -0.9];
assert_same_bits(quorvane(x3, m, b3, a3, A3), Y3, 'Y');

%% Five, six and seven arguments give the same result
extras = {{[]}, {'text'}, {{1, 2}, struct('f', 1)}, {int8(5), 1i}, ...
          {sparse(3, 3), @sin}, {zeros(0, 4), single(2)}};
for k = 1:numel(extras)
  [Y, ysum] = quorvane(x3, m3, b3, a3, A3, extras{k}{:});
  assert_same_bits(Y, Y3, sprintf('Y with extras %d', k));
  assert_same_bits(ysum, ysum3, sprintf('ysum with extras %d', k));
end

%% Zero, one and two outputs
out = quorvane_outputs(0, {x3, m3, b3, a3, A3});
assert_same_bits(out{1}, Y3, 'ans');
Y = quorvane(x3, m3, b3, a3, A3);
assert_same_bits(Y, Y3, 'Y of one output');
[Y, ysum] = quorvane(x3, m3, b3, a3, A3);
assert_same_bits(Y, Y3, 'Y of two outputs');
assert_same_bits(ysum, ysum3, 'ysum');
[~, ysum] = quorvane(x3, m3, b3, a3, A3);
assert_same_bits(ysum, ysum3, 'ysum with Y ignored');

%% A complex x counts with its real part only
[Y, ysum] = quorvane(complex(x3, fliplr(x3) + 3), m3, b3, a3, A3);
assert_same_bits(Y, Y3, 'Y');
assert_same_bits(ysum, ysum3, 'ysum');

%% Empty networks and empty signals
% No lines: Y has no columns and ysum holds N +0s.
for m = {[], zeros(1, 0), zeros(0, 1)}
  [Y, ysum] = quorvane(zeros(5, 0), m{1}, zeros(0, 2), zeros(0, 1), []);
  assert_same_bits(Y, zeros(5, 0), 'Y without lines');
  assert_same_bits(ysum, zeros(5, 1), 'ysum without lines');
end
% No samples: Y is 0 x L and ysum 0 x 1.
[Y, ysum] = quorvane(zeros(0, 3), m3, b3, a3, A3);
assert_same_bits(Y, zeros(0, 3), 'Y without samples');
assert_same_bits(ysum, zeros(0, 1), 'ysum without samples');

%% The nine messages, each from the first check that fails
% Each row: outputs asked for, arguments, message. Where a call breaks
% several rules the earliest check decides.
ok = {x3, m3, b3, a3, A3};
cases = {
  3, [ok, {1, 2, 3}], 'Too many inputs arguments.'
  0, [ok, {1, 2, 3}], 'Too many inputs arguments.'
  3, ok(1:4), 'At least 5 inputs required.'
  1, {}, 'At least 5 inputs required.'
  3, ok, 'Too many output arguments.'
  3, [ok, {1, 2}], 'Too many output arguments.'
  3, {x3(:, 1:2), m3 * 1i, b3, a3, A3}, 'Too many output arguments.'
  1, {x3(:, 1:2), m3 * 1i, b3, a3, A3}, 'Input parameter no. 2 must be real.'
  1, {1:4, 2, 1, 1, 0.5}, 'Input signal must have length(m) channels.'
  1, {[x3, x3(:, 1)], m3, b3(1:2, :), a3, A3}, 'Input signal must have length(m) channels.'
  1, {x3, m3, 1i * b3(1:2, :), a3, A3}, 'Absorption filter coefficient matrices must have length(m) rows.'
  1, {x3, m3, b3, [a3; a3(1, :)], A3}, 'Absorption filter coefficient matrices must have length(m) rows.'
  1, {x3, m3, 1i * b3, a3, A3}, 'Absorption filter coefficient matrices must be real.'
  1, {x3, m3, b3, 1i * a3, A3(1:2, 1:2)}, 'Absorption filter coefficient matrices must be real.'
  1, {x3, m3, b3, a3, 1i * A3(1:2, :)}, 'Feedbackmatrix must be of size length(m) x length(m).'
  1, {x3, m3, b3, a3, A3(:, 1:2)}, 'Feedbackmatrix must be of size length(m) x length(m).'
  1, {x3, m3, b3, a3, 1i * A3}, 'Feedbackmatrix must be real.'
};
for c = 1:size(cases, 1)
  assert_quorvane_error(cases{c, :});
end

%% Inputs the loop cannot run are refused
% Each row: arguments, message. The nine checks still come first: the
% last rows break one of them as well as a refusal rule.
ok = {x3, m3, b3, a3, A3};
cases = {
  {single(x3), m3, b3, a3, A3}, 'Input parameter no. 1 must be a full double matrix.'
  {x3, int32(m3), b3, a3, A3}, 'Input parameter no. 2 must be a full double matrix.'
  {x3, m3, b3 ~= 0, a3, A3}, 'Input parameter no. 3 must be a full double matrix.'
  {x3, m3, b3, single(a3), A3}, 'Input parameter no. 4 must be a full double matrix.'
  {x3, m3, b3, a3, sparse(A3)}, 'Input parameter no. 5 must be a full double matrix.'
  {zeros(4, 0), zeros(3, 0), b3, a3, A3}, 'Input parameter no. 2 has rows but no columns.'
  {x1, NaN, 1, 1, 0}, 'Delays must be finite, at least 0 and below 2^31 samples.'
  {x1, Inf, 1, 1, 0}, 'Delays must be finite, at least 0 and below 2^31 samples.'
  {x1, -1, 1, 1, 0}, 'Delays must be finite, at least 0 and below 2^31 samples.'
  {x1, 2^31, 1, 1, 0}, 'Delays must be finite, at least 0 and below 2^31 samples.'
  {x1, 0, 1, zeros(1, 0), 0}, 'Absorption filter denominator must have at least one column.'
  {x1, 2^31 - 0.5, 1, 1, 0}, 'Signal length, filter lengths and delays are too large.'
  {[x1, x1], [0 2^30], [1; 1], [1; 1], zeros(2)}, 'Signal length, filter lengths and delays are too large.'
  {x1, sparse(2^31, 1), 1, 1, 0}, 'Input dimensions must be below 2^31.'
  {x3, complex(int32(m3), int32(1)), b3, a3, A3}, 'Input parameter no. 2 must be real.'
  {single(x3), m3, b3(1:2, :), a3, A3}, 'Absorption filter coefficient matrices must have length(m) rows.'
  {x1, NaN, 1, 1, [0 0]}, 'Feedbackmatrix must be of size length(m) x length(m).'
};
for c = 1:size(cases, 1)
  assert_quorvane_error(1, cases{c, :});
end
