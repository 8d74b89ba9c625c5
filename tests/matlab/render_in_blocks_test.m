% Tests of examples/render_in_blocks.m: a WAV file reverberated in blocks,
% its feedback matrix cross-faded, against the plain reference loop with
% the same matrix in each block, and the WAV file it writes.
%   Octave:  run_suite('render_in_blocks_test.m', '<folder>/quorvane_stream.<ext>')
% with quorvane_stream, the examples and this folder on the path.

% A stereo input of 2500 frames at 8 kHz, and two networks of 4 lines
% with the same delays and filters but other feedback matrices.
fs = 8000;
rand('seed', 4); %#ok<RAND>
dry = 0.5 * (2 * rand(2500, 2) - 1);
in_file = [tempname(), '.wav'];
audiowrite(in_file, dry, fs, 'BitsPerSample', 32);
read = audioread(in_file);
net = design_fdn(fs, 4, [0.01 0.03], 0.5, 0.2, 1);
other = design_fdn(fs, 4, [0.01 0.03], 0.5, 0.2, 2);

%% A cross-fade gives the loop with each block's mix of the two matrices
% The mix of block k is (1 - t) A + t A_end, t its first sample's offset
% over the input's length, then A_end through the tail; the lines' outputs
% mixed to stereo by the output gains, summed line by line, rounded to
% single precision.
block = 700;
tail = 0.125;
out_file = [tempname(), '.wav'];
info = render_in_blocks(in_file, out_file, net, other.A, 'block', block, 'tail', tail);
frames = 2500 + tail * fs;
assert(info.frames == frames && info.blocks == ceil(frames / block), ...
       'info: %d frames in %d blocks', info.frames, info.blocks);
lengths = diff([0:block:frames - 1, frames]);
x = [(read(:, 1) + read(:, 2)) / 2; zeros(frames - 2500, 1)] * net.input;
bs = repmat({net.b}, 1, numel(lengths));
as = repmat({net.a}, 1, numel(lengths));
As = cell(1, numel(lengths));
for k = 1:numel(lengths)
  t = min(1, (k - 1) * block / 2500);
  As{k} = (1 - t) * net.A + t * other.A;
end
Y = reference_fdn(x, net.m, bs, as, As, lengths);
expected = zeros(frames, 2);
for j = 1:4
  for c = 1:2
    expected(:, c) = expected(:, c) + Y(:, j) * net.output(j, c);
  end
end
assert_float_wav(out_file, expected);
assert(info.peak == max(abs(expected(:))), 'info.peak %g', info.peak);
delete(out_file);

%% The header states the whole file: every size field matches what follows
out_file = [tempname(), '.wav'];
render_in_blocks(in_file, out_file, net, 'block', 1000, 'tail', 0.01);
f = fopen(out_file, 'r', 'ieee-le');
header = fread(f, 44, 'uint8=>uint8')';
fclose(f);
listing = dir(out_file);
field = @(at) double(typecast(header(at:at + 3), 'uint32'));
frames = 2500 + 80;
assert(isequal(char(header([1:4, 9:16, 37:40])), 'RIFFWAVEfmt data'), 'chunks: %s', ...
       char(header([1:4, 9:16, 37:40])));
assert(field(5) == listing.bytes - 8 && field(41) == 8 * frames && ...
       listing.bytes == 44 + 8 * frames, 'RIFF %d and data %d bytes in a file of %d', ...
       field(5), field(41), listing.bytes);
assert(field(25) == fs && field(29) == 8 * fs, 'rate %d, bytes a second %d', ...
       field(25), field(29));
delete(out_file);

%% A feedback matrix of the wrong size and an unknown option are refused
for call = {{net, eye(3)}, {net, 'blocks', 4}}
  try
    render_in_blocks(in_file, [tempname(), '.wav'], call{1}{:});
    error('render_in_blocks took %s', class(call{1}{2}));
  catch err
    assert(any(strcmp(err.identifier, {'render_in_blocks:A', 'render_in_blocks:option'})), ...
           'error %s: %s', err.identifier, err.message);
  end
end
