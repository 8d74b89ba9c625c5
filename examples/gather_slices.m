function [Y, ysum] = gather_slices(out_dir, count)
%GATHER_SLICES  Put the slices of a job array's render back together.
%   [Y, ysum] = gather_slices(out_dir, count) loads slice_1.mat to
%   slice_<count>.mat, which the count tasks of render_slice wrote to
%   out_dir, and returns Y and ysum as render_many would for the whole
%   set: a row of cells, one per network in the order of nets. A missing
%   slice (a task that failed or has not ended) stops with its file's
%   name.
%
%   Example: after the 8 tasks of a job array ran
%   render_slice('nets.mat', 'out'), the outputs of the whole set:
%     [Y, ysum] = gather_slices('out', 8);
%
%   See also render_slice, render_many.
if nargin ~= 2
  stop_with_usage('gather_slices', '[Y, ysum] = gather_slices(out_dir, count)');
end
validateattributes(count, {'numeric'}, {'scalar', 'positive', 'integer'}, 'gather_slices', 'count', 2);
Y = {};
ysum = {};
for task = 1:count
  file = fullfile(out_dir, sprintf('slice_%d.mat', task));
  if ~exist(file, 'file')
    error('gather_slices:missing', 'gather_slices: %s is missing: task %d of %d has not written its slice.', ...
          file, task, count);
  end
  slice = load(file);
  Y(slice.index) = slice.Y;
  ysum(slice.index) = slice.ysum;
end
end

%!error <Invalid call to gather_slices> gather_slices ("out")
%!error <slice_1.mat is missing: task 1 of 2> gather_slices (tempname (), 2)
