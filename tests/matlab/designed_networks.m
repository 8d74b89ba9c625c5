function nets = designed_networks(count, samples)
%DESIGNED_NETWORKS  Networks of the demo's kind, for rendering many at once.
%   nets = designed_networks(count, samples) designs count 16-line
%   networks with design_fdn (20-45 ms at 48 kHz, reverberation times from
%   0.5 to 2 s, seeds 1 to count) and gives each an impulse followed by
%   silence, samples long, as render_many's cells {x, m, b, a, A}.
t60 = linspace(0.5, 2, count);
nets = cell(1, count);
for k = 1:count
  net = design_fdn(48000, 16, [0.020 0.045], t60(k), t60(k) / 3, k);
  x = zeros(samples, 16);
  x(1, :) = net.input;
  nets{k} = {x, net.m, net.b, net.a, net.A};
end
end
