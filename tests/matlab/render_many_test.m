% Tests of examples/render_many.m: many networks rendered in turn and in
% two worker processes (Octave's parallel package), bit for bit.
%   Octave:  run_suite('render_many_test.m')
% with the quorvane package and the parallel package loaded and this
% folder on the path.
workers = 2;

% Small networks of many shapes in a 2 x 4 cell, with the reference loop's
% outputs. Each row: L, N, Nb, Na, largest delay; one has no lines, one no
% samples.
shapes = [1 40 1 1 0; 2 30 2 3 5; 3 40 3 2 4; 4 50 2 4 7; ...
          8 60 2 2 9; 0 20 1 1 0; 3 0 2 2 3; 16 80 2 2 12];
rng(11);
small = cell(2, 4);
expected_Y = cell(size(small));
expected_ysum = cell(size(small));
for c = 1:size(shapes, 1)
  L = shapes(c, 1); N = shapes(c, 2); Nb = shapes(c, 3); Na = shapes(c, 4);
  x = 2 * rand(N, L) - 1;
  m = floor(rand(1, L) * (shapes(c, 5) + 1));
  b = 2 * rand(L, Nb) - 1;
  a = [1 + rand(L, 1), 0.4 * rand(L, Na - 1) - 0.2];
  A = (2 * rand(L) - 1) / max(L, 1);
  small{c} = {x, m, b, a, A};
  [expected_Y{c}, expected_ysum{c}] = reference_fdn(x, m, b, a, A);
end

%% Serial and parallel renders give the reference loop's bits, in nets' shape
for how = {'serial', 'parallel'}
  [Y, ysum] = render_many(small, how{1}, workers);
  assert(isequal(size(Y), size(small)) && isequal(size(ysum), size(small)), ...
         '%s: outputs of size %s and %s', how{1}, mat2str(size(Y)), mat2str(size(ysum)));
  for c = 1:numel(small)
    assert_same_bits(Y{c}, expected_Y{c}, sprintf('%s: network %d Y', how{1}, c));
    assert_same_bits(ysum{c}, expected_ysum{c}, sprintf('%s: network %d ysum', how{1}, c));
  end
  Y = render_many(small, how{1}, workers);
  for c = 1:numel(small)
    assert_same_bits(Y{c}, expected_Y{c}, sprintf('%s, one output: network %d Y', how{1}, c));
  end
end

%% Two worker processes give the serial bits for designed networks of the demo's size
% Eight 16-line networks for reverberation times from 0.5 to 2 s, half a
% second at 48 kHz each: enough signal that every worker renders several
% in long calls. Serial is quorvane called in turn.
fs = 48000;
t60 = linspace(0.5, 2, 8);
nets = cell(1, numel(t60));
for k = 1:numel(t60)
  net = design_fdn(fs, 16, [0.020 0.045], t60(k), t60(k) / 3, k);
  x = zeros(fs / 2, 16);
  x(1, :) = net.input;
  x(fs / 4, :) = -net.output(:, 1)';
  nets{k} = {x, net.m, net.b, net.a, net.A};
end
[Y, ysum] = render_many(nets, 'parallel', workers);
for k = 1:numel(nets)
  [serial_Y, serial_ysum] = quorvane(nets{k}{:});
  assert_same_bits(Y{k}, serial_Y, sprintf('network %d Y', k));
  assert_same_bits(ysum{k}, serial_ysum, sprintf('network %d ysum', k));
end
